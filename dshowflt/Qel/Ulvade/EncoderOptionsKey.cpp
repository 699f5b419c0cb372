/*
 * Keeps the encoder options as one binary registry value, machine-wide. Reading starts from the
 * defaults and replaces them only with a record that passes QelReadEncoderOptions, so callers get
 * a usable set without checking for errors.
 */
#include "EncoderOptionsKey.h"

#include "QelEncoderOptions.h"

// The header's extern declaration gives this const array external linkage; without it the name
// would be local to this file.
const WCHAR kEncoderOptionsKey[] = L"SOFTWARE\\Kova Technologies, Inc.\\DShow\\Codecs\\ULVADEX";

namespace {

const WCHAR kOptionsValue[] = L"Options";

} // namespace

QEL_ENCODER_OPTIONS ReadEncoderOptions()
{
    QEL_ENCODER_OPTIONS options = QelDefaultEncoderOptions();
    HKEY hkey = NULL;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kEncoderOptionsKey, 0, KEY_READ, &hkey) != ERROR_SUCCESS)
    {
        return options;
    }
    BYTE record[kQelEncoderOptionsSize];
    DWORD type = REG_NONE;
    // On input cb is the buffer's capacity, on output the stored length. A longer value fails the
    // query with ERROR_MORE_DATA, and a shorter one is passed on with its real length.
    DWORD cb = sizeof(record);
    if (RegQueryValueExW(hkey, kOptionsValue, NULL, &type, record, &cb) == ERROR_SUCCESS)
    {
        QelReadEncoderOptions(record, cb, &options);
    }
    RegCloseKey(hkey);
    return options;
}

void WriteEncoderOptions(const QEL_ENCODER_OPTIONS& options)
{
    // Works on a copy, so the caller's reserved fields are untouched.
    QEL_ENCODER_OPTIONS record = options;
    for (uint32_t& r : record.uReserved)
    {
        r = 0;
    }
    HKEY hkey = NULL;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kEncoderOptionsKey, 0, NULL, 0, KEY_WRITE, NULL, &hkey, NULL) !=
        ERROR_SUCCESS)
    {
        return;
    }
    RegSetValueExW(hkey, kOptionsValue, 0, REG_BINARY, reinterpret_cast<const BYTE*>(&record), sizeof(record));
    RegCloseKey(hkey);
}

HRESULT DeleteEncoderOptionsKey()
{
    const LONG err = RegDeleteTreeW(HKEY_LOCAL_MACHINE, kEncoderOptionsKey);
    // A missing key counts as success, so removal can be repeated.
    return err == ERROR_SUCCESS || err == ERROR_FILE_NOT_FOUND ? S_OK : HRESULT_FROM_WIN32(err);
}
