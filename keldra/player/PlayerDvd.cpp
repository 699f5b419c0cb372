/*
 * Fetches the disc object, treating a failed call and a null result alike.
 */
#include "PlayerDvd.h"

#include "CVxExceptionKinds.h"

RefPtr<IVexoraDvd> PlayerDvd(IVexoraPlayControl* control)
{
    RefPtr<IVexoraDvd> dvd;
    if (FAILED(control->get_Dvd(dvd.Receive())) || !dvd)
        throw CVxNoInterfaceException("");
    return dvd;
}
