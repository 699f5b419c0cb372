#include "KeldraRegistryStore.h"

#include <memory>
#include <vector>

#include "CVxException.h"
#include "CVxRegistryBlob.h"
#include "CWinApp.h"

void LoadFromRegistry(const char* section, const char* entry, IVxSerializable* model)
{
    CWinApp* app = AfxGetApp();
    BYTE* data = nullptr;
    UINT size = 0;
    if (app == nullptr || !app->GetProfileBinary(section, entry, &data, &size))
    {
        throw CVxException("");
    }
    std::unique_ptr<BYTE[]> value(data);
    CVxRegistryBlob::Read(value.get(), size, *model);
}

void SaveToRegistry(const char* section, const char* entry, IVxSerializable* model)
{
    const std::vector<BYTE> value = CVxRegistryBlob::Build(*model);
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
    {
        return;
    }
    app->WriteProfileBinary(section, entry, value.data(), static_cast<UINT>(value.size()));
}
