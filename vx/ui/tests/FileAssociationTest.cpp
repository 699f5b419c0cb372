// The worklist file association written to and read back from HKEY_CLASSES_ROOT of the test's
// own prefix, and removed again without a trace.
#include <gtest/gtest.h>

#include "CString.h"
#include "VxFileAssociation.h"

namespace {

const char kProgId[] = "Kova.Scenecraft.Worklist";

// A failed query, as for a key that does not exist, gives "<missing>", so the tests can tell an
// absent key from a present one with empty text.
std::string DefaultValue(const std::string& key)
{
    char value[512] = "";
    LONG size = sizeof value;
    if (::RegQueryValueA(HKEY_CLASSES_ROOT, key.c_str(), value, &size) != ERROR_SUCCESS)
        return "<missing>";
    return value;
}

// The program id has subkeys, so its whole tree is deleted; RegDeleteKeyA is enough for the
// extension, which gets no subkeys here. Results are ignored because either key may be absent.
void RemoveAll()
{
    ::RegDeleteTreeA(HKEY_CLASSES_ROOT, kProgId);
    ::RegDeleteKeyA(HKEY_CLASSES_ROOT, ".mcwtest");
}

TEST(FileAssociation, RegisterSetReadBackAndRemove)
{
    // Leftovers of an interrupted run would spoil the first state check, so they go before it.
    RemoveAll();
    EXPECT_EQ(1, GetFileAssociationState("mcwtest", kProgId));
    const char program[] = "C:\\Program Files\\Kova\\Keldra.exe";
    // In a DefaultIcon value a negative number after the comma selects the icon by resource id,
    // not by position; -128 has to arrive there with its sign.
    EXPECT_TRUE(RegisterFileType(kProgId, "Kova Scenecraft Worklist", program, "KOVAKELDRA", -128));
    const std::string base = kProgId;
    EXPECT_EQ("Kova Scenecraft Worklist", DefaultValue(base));
    EXPECT_EQ("Open", DefaultValue(base + "\\shell"));
    EXPECT_EQ("[open(\"%1\")]", DefaultValue(base + "\\shell\\open\\ddeexec"));
    EXPECT_EQ("KOVAKELDRA", DefaultValue(base + "\\shell\\open\\ddeexec\\Application"));
    // The path is quoted: a path with blanks must start this program and no other.
    EXPECT_EQ("\"C:\\Program Files\\Kova\\Keldra.exe\" /dde", DefaultValue(base + "\\shell\\open\\command"));
    EXPECT_EQ("C:\\Program Files\\Kova\\Keldra.exe,-128", DefaultValue(base + "\\DefaultIcon"));

    SetFileAssociation("mcwtest", kProgId);
    EXPECT_EQ(kProgId, DefaultValue(".mcwtest"));
    // Program ids are compared without regard to case: this spelling still counts as the stored
    // one and gives 2, while a different id gives 3.
    EXPECT_EQ(2, GetFileAssociationState("mcwtest", "kova.scenecraft.WORKLIST"));
    EXPECT_EQ(3, GetFileAssociationState("mcwtest", "Other.Type"));

    RemoveAll();
    EXPECT_EQ("<missing>", DefaultValue(base));
    EXPECT_EQ(1, GetFileAssociationState("mcwtest", kProgId));
}

TEST(FileAssociation, EmptyExtensionValueIsNoAssociation)
{
    // The key is created but given no value, which must count the same as no key at all: state 1.
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyA(HKEY_CLASSES_ROOT, ".mcwtest", &key));
    ::RegCloseKey(key);
    EXPECT_EQ(1, GetFileAssociationState("mcwtest", kProgId));
    RemoveAll();
}

} // namespace
