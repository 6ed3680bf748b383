// Writes the 256 byte values, 0 to 255 in order, to COM1 as a host's serial transport
// would: raw 8N1, no flow control, with a write timeout. tests/windows/wine-ports.sh maps COM1
// to a pseudo-terminal and checks what arrives at its other end.

#include <windows.h>

#include <cstdio>

int main()
{
    const HANDLE port = CreateFileW(L"\\\\.\\COM1", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                                    nullptr);
    if (port == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "COM1 does not open: error %lu\n", GetLastError());
        return 1;
    }
    DCB line = {};
    line.DCBlength = sizeof line;
    if (!GetCommState(port, &line)) {
        std::fprintf(stderr, "COM1 tells no line settings: error %lu\n", GetLastError());
        return 1;
    }
    line.BaudRate = CBR_115200;
    line.ByteSize = 8;
    line.Parity = NOPARITY;
    line.StopBits = ONESTOPBIT;
    line.fBinary = TRUE;
    line.fParity = FALSE;
    line.fOutxCtsFlow = FALSE;
    line.fOutxDsrFlow = FALSE;
    line.fOutX = FALSE;
    line.fInX = FALSE;
    line.fNull = FALSE;
    line.fDtrControl = DTR_CONTROL_DISABLE;
    line.fRtsControl = RTS_CONTROL_DISABLE;
    if (!SetCommState(port, &line)) {
        std::fprintf(stderr, "COM1 takes no raw 8N1 settings: error %lu\n", GetLastError());
        return 1;
    }
    COMMTIMEOUTS timeouts = {};
    timeouts.WriteTotalTimeoutConstant = 30000;
    if (!SetCommTimeouts(port, &timeouts)) {
        std::fprintf(stderr, "COM1 takes no timeouts: error %lu\n", GetLastError());
        return 1;
    }

    unsigned char bytes[256];
    for (int value = 0; value < 256; ++value)
        bytes[value] = static_cast<unsigned char>(value);
    DWORD sent = 0;
    while (sent < sizeof bytes) {
        DWORD written = 0;
        if (!WriteFile(port, bytes + sent, sizeof bytes - sent, &written, nullptr) || written == 0) {
            std::fprintf(stderr, "COM1 took %lu of 256 bytes: error %lu\n", sent, GetLastError());
            return 1;
        }
        sent += written;
    }
    FlushFileBuffers(port);
    CloseHandle(port);
    std::printf("COM1: 256 bytes written\n");
    return 0;
}
