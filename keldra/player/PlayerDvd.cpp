#include "PlayerDvd.h"

#include "CVxExceptionKinds.h"

ComPtr<IVexoraDvd> PlayerDvd(IVexoraPlayControl* control)
{
    ComPtr<IVexoraDvd> dvd;
    if (FAILED(control->get_Dvd(dvd.Receive())) || !dvd)
        throw CVxNoInterfaceException("");
    return dvd;
}
