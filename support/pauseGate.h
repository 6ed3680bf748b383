#ifndef VELKORA_SUPPORT_PAUSEGATE_H
#define VELKORA_SUPPORT_PAUSEGATE_H

// The testing aid of docs/testing.md, VELKORA_PAUSE_GATE=DIR, read once: at each pause
// (serve's drawings, the pauses between connection attempts) the program first writes
// a byte to the FIFO DIR/pause and waits for one from DIR/go, so that a test readies
// what comes next for as long as it likes, without guessing at times. Plain file calls,
// so that it works alike on every platform, velkora-print.exe under Wine included.
// Without the variable, or without the FIFOs, nothing pauses.

namespace velkora {

void passPauseGate();

} // namespace velkora

#endif
