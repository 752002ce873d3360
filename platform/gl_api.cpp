/*
 * Holds the GL entry points the game fetches by name, and probes the current context: whether it
 * can count samples or time its drawing through ARB queries, and whether its renderer runs on the
 * CPU. It also offers a blocking wait for drawing and a Mesa environment hint. The query loaders
 * need a current context. LoadTimerQueries reuses LoadOcclusionQueries, so a successful timer
 * probe also fills the four query pointers.
 */
#include "platform/gl_api.h"

#include "platform/platform.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

// Filled by the display when it creates the GL context; empty until then.
tActiveTextureProc glActiveTextureARB = nullptr;
tMultiTexCoord2fProc glMultiTexCoord2fARB = nullptr;
GLenum ModelPrimitive = GL_TRIANGLES;
tGenQueriesProc glGenQueriesARB = nullptr;
tBeginQueryProc glBeginQueryARB = nullptr;
tEndQueryProc glEndQueryARB = nullptr;
tGetQueryObjectuivProc glGetQueryObjectuivARB = nullptr;

bool LoadOcclusionQueries() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    // The dispatch library hands out an entry point for any name: the context's own list says
    // whether the calls will count.
    const char* extensions = GetContextString(true);
    if (extensions == nullptr || std::strstr(extensions, "GL_ARB_occlusion_query") == nullptr) {
        return false;
    }
    glGenQueriesARB = reinterpret_cast<tGenQueriesProc>(GetGLProcAddress("glGenQueriesARB"));
    glBeginQueryARB = reinterpret_cast<tBeginQueryProc>(GetGLProcAddress("glBeginQueryARB"));
    glEndQueryARB = reinterpret_cast<tEndQueryProc>(GetGLProcAddress("glEndQueryARB"));
    glGetQueryObjectuivARB =
        reinterpret_cast<tGetQueryObjectuivProc>(GetGLProcAddress("glGetQueryObjectuivARB"));
    // If any one name fails to resolve, all four are cleared, so a caller can test a single
    // pointer to know whether the whole set is usable.
    if (glGenQueriesARB == nullptr || glBeginQueryARB == nullptr || glEndQueryARB == nullptr ||
        glGetQueryObjectuivARB == nullptr) {
        glGenQueriesARB = nullptr;
        glBeginQueryARB = nullptr;
        glEndQueryARB = nullptr;
        glGetQueryObjectuivARB = nullptr;
        return false;
    }
    return true;
#endif
}

bool LoadTimerQueries() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    const char* extensions = GetContextString(true);
    // Timer queries use the occlusion entry points, so both extensions must be listed; the loader
    // runs only once the timer name is found.
    return extensions != nullptr && std::strstr(extensions, "GL_ARB_timer_query") != nullptr &&
           LoadOcclusionQueries();
#endif
}

bool SoftwareRenderer() {
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (renderer == nullptr) {
        return false;
    }
    // A substring match: any of these names anywhere in the renderer string counts as software.
    for (const char* name : {"llvmpipe", "softpipe", "Software Rasterizer", "SwiftShader"}) {
        if (std::strstr(renderer, name) != nullptr) {
            return true;
        }
    }
    return false;
}

void WaitForDrawing() {
#ifdef __EMSCRIPTEN__
    GLubyte pixel[4];
    // Reading a pixel back makes every queued command complete before the call returns.
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
#else
    glFinish();
#endif
}

void PreferFastestSoftwareDrawing() {
#ifndef __EMSCRIPTEN__
    setenv("LP_PERF", "no_linear", 0);
#endif
}
