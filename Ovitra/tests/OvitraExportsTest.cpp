// The library's export table as an outside program meets it: StartPlayer found by name and as
// ordinal 100, and the table itself read from the loaded image naming that one entry.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>

#include "OvitraLibrary.h"

namespace {

TEST(OvitraExportsTest, StartPlayerIsFoundByNameAndByOrdinal100)
{
    OvitraLibrary library;
    ASSERT_NE(nullptr, library.Module());
    ASSERT_NE(nullptr, library.StartPlayer());
    // Any function pointer type converts to the generic one and back.
    typedef void (*Function)();
    EXPECT_EQ(reinterpret_cast<Function>(library.StartPlayer()),
              reinterpret_cast<Function>(::GetProcAddress(library.Module(), MAKEINTRESOURCEA(100))));
    EXPECT_EQ(nullptr, ::GetProcAddress(library.Module(), MAKEINTRESOURCEA(1)));
}

TEST(OvitraExportsTest, TheExportDirectoryHoldsStartPlayerAloneAtOrdinal100)
{
    OvitraLibrary library;
    ASSERT_NE(nullptr, library.Module());
    const BYTE* base = reinterpret_cast<const BYTE*>(library.Module());
    const IMAGE_DOS_HEADER* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    ASSERT_EQ(IMAGE_DOS_SIGNATURE, dos->e_magic);
    const IMAGE_NT_HEADERS* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    ASSERT_EQ(IMAGE_NT_SIGNATURE, nt->Signature);
    const IMAGE_DATA_DIRECTORY& entry = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    ASSERT_NE(0u, entry.VirtualAddress);
    const IMAGE_EXPORT_DIRECTORY* exports =
        reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + entry.VirtualAddress);

    EXPECT_STREQ("Ovitra.dll", reinterpret_cast<const char*>(base + exports->Name));
    ASSERT_EQ(1u, exports->NumberOfNames);
    ASSERT_EQ(1u, exports->NumberOfFunctions);
    const DWORD* names = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
    const WORD* nameOrdinals = reinterpret_cast<const WORD*>(base + exports->AddressOfNameOrdinals);
    const DWORD* functions = reinterpret_cast<const DWORD*>(base + exports->AddressOfFunctions);
    EXPECT_STREQ("StartPlayer", reinterpret_cast<const char*>(base + names[0]));
    EXPECT_EQ(100u, exports->Base + nameOrdinals[0]);
    EXPECT_EQ(reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(library.StartPlayer())),
              reinterpret_cast<FARPROC>(base + functions[nameOrdinals[0]]));
}

} // namespace
