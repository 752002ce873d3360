// How long each frame's drawing takes, for the automatic render scale, with the wait for the
// display left out. Timed only while the scale is automatic; other frames pay nothing.
//
// Two ways, chosen with the first timed frame:
// - A renderer that draws on the CPU (Mesa's llvmpipe, with no GPU) draws while the game waits
//   for it. The time runs from the frame's start (its update included) to the moment all of it
//   is drawn, before the swap: waiting there costs nothing, as the swap waits for the same
//   drawing. A GL that cannot time its own drawing is timed this way too.
// - A GPU draws alongside the game, and waiting for it every frame would throw that away. There
//   the GL times the drawing itself (timer queries): each frame's time is read a few frames
//   later, once the GL has it, without waiting.
#pragma once

// Frame start, before the update; with a current context.
void DrawTimerFrameBegin();
// After the frame's last drawing, before the swap. True with a frame's time in `ms` when one is
// known now: this frame's (timed on the CPU), or an earlier one's (timed by the GL).
bool DrawTimerFrameDrawn(float* ms);
// Forgets the way chosen and any frame still being timed (a new context).
void ResetDrawTimer();
// Tests: time with the GL's queries where it has them, whatever draws (or choose as the game does).
void PreferDrawTimerQueries(bool prefer);
