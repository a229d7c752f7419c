#pragma once
// Start-up milestones for the start-up benchmark (bench/bench_arranque.cpp). When the variable
// VELMORAN_MEDIR_ARRANQUE is set, each milestone is printed on the standard output as it is
// reached ("ventana" once the main window is on screen, "panel" once the control panel is), and
// the milestone named by the variable's value ends the program. Without the variable nothing
// happens. Raises nothing.

// Records a milestone once the events pending now (the window's first painting) are handled.
void MarcarHitoArranque(const char *hito);
