#pragma once
// How long a desktop test waits for what it checks. Every check waits for its condition (QTRY_*,
// qWaitFor) rather than reading once after a pause: on a busy machine a window, its activation or
// a focus move can come seconds late, and a passing check returns as soon as it holds.
constexpr int kEsperaEscritorio = 60000;
