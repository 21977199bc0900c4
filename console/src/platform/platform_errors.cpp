// The error numbers that failed reads and writes report, in the DOS numbering that the
// run-time error report and the exit code use:
//
//   errno                          number  meaning
//   EPERM, EACCES, EROFS, EISDIR        5  access denied
//   EBADF                               6  invalid handle (e.g. a closed standard handle)
//   ENOMEM                              8  insufficient memory
//   ENOSPC, EDQUOT, EFBIG             101  disk write error: the file took fewer bytes
//   EPIPE, ECONNRESET                 109  broken pipe: the reader has gone
//   ENXIO, ENODEV                     152  device error 2: device not ready
//   EIO                               162  device error 12: general device failure
//   anything else                      31  general failure
#include <cerrno>

#include "platform/platform.h"

namespace console::platform {

std::uint16_t error_number(int errno_value) {
    switch (errno_value) {
        case EPERM:
        case EACCES:
        case EROFS:
        case EISDIR: return 5;
        case EBADF: return 6;
        case ENOMEM: return 8;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return 101;
        case EPIPE:
        case ECONNRESET: return 109;
        case ENXIO:
        case ENODEV: return 150 + 2;
        case EIO: return 150 + 12;
        default: return 31;
    }
}

}  // namespace console::platform
