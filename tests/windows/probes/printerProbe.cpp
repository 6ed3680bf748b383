// Lists the printers Windows knows and sends the 256 byte values, 0 to 255 in order, as
// one RAW job to the printer named on the command line, as a host prints through the
// spooler. tests/windows/wine-ports.sh runs it against a CUPS queue whose device records what
// it gets.
//   velkora-9-wine-printer-probe.exe PRINTER

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <vector>

namespace {

bool listed(const wchar_t *wanted)
{
    DWORD needed = 0;
    DWORD count = 0;
    EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 4, nullptr, 0, &needed, &count);
    std::vector<BYTE> buffer(needed ? needed : 1);
    if (!EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 4, buffer.data(), needed, &needed,
                       &count)) {
        std::fprintf(stderr, "EnumPrintersW failed: error %lu\n", GetLastError());
        return false;
    }
    const auto *printers = reinterpret_cast<const PRINTER_INFO_4W *>(buffer.data());
    bool found = false;
    for (DWORD index = 0; index < count; ++index) {
        std::printf("printer: %ls\n", printers[index].pPrinterName);
        found = found || std::wcscmp(printers[index].pPrinterName, wanted) == 0;
    }
    return found;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: velkora-9-wine-printer-probe.exe PRINTER\n");
        return 2;
    }
    if (!listed(argv[1])) {
        std::fprintf(stderr, "%ls is not among the printers\n", argv[1]);
        return 1;
    }
    HANDLE printer = nullptr;
    if (!OpenPrinterW(argv[1], &printer, nullptr)) {
        std::fprintf(stderr, "%ls does not open: error %lu\n", argv[1], GetLastError());
        return 1;
    }
    wchar_t documentName[] = L"velkora-9 printer probe";
    wchar_t dataType[] = L"RAW";
    DOC_INFO_1W document = {documentName, nullptr, dataType};
    unsigned char bytes[256];
    for (int value = 0; value < 256; ++value)
        bytes[value] = static_cast<unsigned char>(value);
    DWORD written = 0;
    const bool printed = StartDocPrinterW(printer, 1, reinterpret_cast<BYTE *>(&document)) != 0
                         && WritePrinter(printer, bytes, sizeof bytes, &written) && written == sizeof bytes
                         && EndDocPrinter(printer);
    const DWORD error = GetLastError();
    ClosePrinter(printer);
    if (!printed) {
        std::fprintf(stderr, "the RAW job to %ls failed after %lu bytes: error %lu\n", argv[1], written, error);
        return 1;
    }
    std::printf("%ls: a RAW job of 256 bytes spooled\n", argv[1]);
    return 0;
}
