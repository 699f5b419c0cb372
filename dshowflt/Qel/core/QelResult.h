// Result codes of the Qel codec core. The core never throws; decoding reports one of these.
#pragma once

enum QelResult : int
{
    QEL_OK = 0,
    QEL_E_PARAMS = -1, // the parameter block is not one the codec accepts
    QEL_E_FRAME = -2,  // the coded frame is too short to hold its header
    QEL_E_BUFFER = -3, // a caller's buffer is too small for one block
};
