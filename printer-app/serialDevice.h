#ifndef VELKORA_PRINTERAPP_SERIALDEVICE_H
#define VELKORA_PRINTERAPP_SERIALDEVICE_H

// The serial: device scheme, serial:/dev/ttyUSB0?baud=115200&flow=rtscts, written as
// velkora-print's --to takes it, carried by the host's serial transport.

namespace velkora {

void addSerialScheme();

} // namespace velkora

#endif
