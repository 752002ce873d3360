/*
 * Times each frame's drawing in one of two ways, chosen at the first DrawTimerFrameBegin after a
 * reset. The CPU way measures wall-clock time from the frame's start until WaitForDrawing returns.
 * It is used when the renderer is software and queries are not preferred, or when timer queries
 * fail to load. Otherwise GL_TIME_ELAPSED queries go into a ring of four and are read back oldest
 * first. DrawTimerFrameBegin must come before DrawTimerFrameDrawn in each frame.
 */
#include "render/draw_timer.h"

#include "platform/gl_api.h"
#include "platform/platform.h"

namespace {

enum tWay { kUnchosen, kWaitForDrawing, kAskTheGL };

// Frames whose times the GL may still owe; a frame finding all of them owed goes untimed.
constexpr int kQueries = 4;

tWay Way = kUnchosen;
bool QueriesPreferred = false;
double FrameBeganMs = 0.0;
GLuint Queries[kQueries] = {};
int Oldest = 0;      // the query asked longest ago
int Pending = 0;     // asked and not yet read
bool Timing = false; // this frame's query is running

void Choose() {
    const bool queries = (QueriesPreferred || !SoftwareRenderer()) && LoadTimerQueries();
    Way = queries ? kAskTheGL : kWaitForDrawing;
    if (queries) {
        glGenQueriesARB(kQueries, Queries);
    }
}

} // namespace

void DrawTimerFrameBegin() {
    if (Way == kUnchosen) {
        Choose();
    }
    if (Way == kWaitForDrawing) {
        FrameBeganMs = RealTimeMs();
    } else if (Pending < kQueries) {
        // Starts the slot just past the owed ones: Oldest 2 and Pending 3 gives slot (2+3)%4 = 1.
        glBeginQueryARB(GL_TIME_ELAPSED, Queries[(Oldest + Pending) % kQueries]);
        Timing = true;
    }
}

bool DrawTimerFrameDrawn(float* ms) {
    if (Way == kWaitForDrawing) {
        WaitForDrawing();
        *ms = static_cast<float>(RealTimeMs() - FrameBeganMs);
        return true;
    }
    if (Way == kUnchosen) {
        return false;
    }
    if (Timing) {
        glEndQueryARB(GL_TIME_ELAPSED);
        Timing = false;
        ++Pending;
    }
    if (Pending == 0) {
        return false;
    }
    GLuint ready = 0;
    // Checking availability first keeps the read from blocking; an unready result leaves the ring
    // as it was.
    glGetQueryObjectuivARB(Queries[Oldest], GL_QUERY_RESULT_AVAILABLE_ARB, &ready);
    if (ready == 0) {
        return false;
    }
    GLuint ns = 0;
    glGetQueryObjectuivARB(Queries[Oldest], GL_QUERY_RESULT_ARB, &ns);
    Oldest = (Oldest + 1) % kQueries;
    --Pending;
    *ms = static_cast<float>(ns) / 1.0e6f;
    return true;
}

void ResetDrawTimer() {
    Way = kUnchosen;
    Oldest = 0;
    Pending = 0;
    Timing = false;
}

void PreferDrawTimerQueries(bool prefer) {
    QueriesPreferred = prefer;
    ResetDrawTimer();
}
