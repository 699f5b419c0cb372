// RegDeleteKeyTree and RegEnumSubKeyNames on the registry of the run's Wine prefix.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RegistryKeyTree.h"

namespace {

const char kRoot[] = "Software\\KovaTests\\RegistryKeyTree";

bool KeyExists(const std::string& path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// RegCreateKeyExA also creates the missing parents, so one call with "Parent\\a\\below" makes
// Parent, a and below. A failed assertion leaves this helper only; the calling test goes on.
void CreateKey(const std::string& path)
{
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS,
              RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr));
    RegCloseKey(key);
}

std::vector<std::string> Names(const CStringList& list)
{
    std::vector<std::string> names;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        names.push_back(static_cast<LPCSTR>(list.GetNext(pos)));
    return names;
}

// Clears the shared root both before and after a test, so keys left by an interrupted run cannot
// change a result.
class RegistryKeyTreeTest : public ::testing::Test
{
protected:
    void SetUp() override { RegDeleteKeyTree(HKEY_CURRENT_USER, kRoot); }
    void TearDown() override { RegDeleteKeyTree(HKEY_CURRENT_USER, kRoot); }
    static std::string Under(const char* relative) { return std::string(kRoot) + "\\" + relative; }
};

TEST_F(RegistryKeyTreeTest, RemovesTreesOfEveryDepthAndLeavesTheirNeighbours)
{
    struct Case
    {
        const char* name;
        std::vector<const char*> keys; // created below the root; the first is the tree removed
    };
    const Case cases[] = {
        {"single key", {"Tree"}},
        {"one level", {"Tree", "Tree\\DefaultIcon"}},
        {"three levels with siblings",
         {"Tree", "Tree\\shell", "Tree\\shell\\open", "Tree\\shell\\open\\command", "Tree\\shell\\open\\ddeexec",
          "Tree\\shell\\open\\ddeexec\\topic", "Tree\\shell\\open\\ddeexec\\application", "Tree\\DefaultIcon"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (const char* key : c.keys)
            CreateKey(Under(key));
        // A neighbour whose name starts like the tree's must survive.
        CreateKey(Under("Tree2\\shell"));

        RegDeleteKeyTree(HKEY_CURRENT_USER, Under("Tree").c_str());

        for (const char* key : c.keys)
            EXPECT_FALSE(KeyExists(Under(key))) << key;
        EXPECT_TRUE(KeyExists(Under("Tree2\\shell")));
        // The neighbour goes too, so that the next case starts without it.
        RegDeleteKeyTree(HKEY_CURRENT_USER, Under("Tree2").c_str());
    }
}

TEST_F(RegistryKeyTreeTest, MissingKeyIsNoFailure)
{
    // The root exists while neither Missing nor Deeper does. The enumeration gives 0, the delete
    // finds nothing, and the failure must not spread to the parent that is there.
    CreateKey(kRoot);
    RegDeleteKeyTree(HKEY_CURRENT_USER, Under("Missing\\Deeper").c_str());
    EXPECT_TRUE(KeyExists(kRoot));
}

TEST_F(RegistryKeyTreeTest, EnumeratesDirectSubkeysOnlyAndAnswersZeroForAMissingKey)
{
    // Gives "a" a child of its own: the list must hold "a" but not "below".
    CreateKey(Under("Parent\\a\\below"));
    CreateKey(Under("Parent\\b"));
    CreateKey(Under("Parent\\c"));

    CStringList names;
    // An entry present beforehand shows that names are added behind what the list holds, not
    // written over it.
    names.AddTail("kept");
    EXPECT_EQ(1, RegEnumSubKeyNames(HKEY_CURRENT_USER, Under("Parent").c_str(), names));
    EXPECT_EQ((std::vector<std::string>{"kept", "a", "b", "c"}), Names(names));

    CStringList none;
    // "b" exists without subkeys, so the answer is 1 with an empty list. That sets it apart from
    // the missing key below, which also leaves the list empty but answers 0.
    EXPECT_EQ(1, RegEnumSubKeyNames(HKEY_CURRENT_USER, Under("Parent\\b").c_str(), none));
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_EQ(0, RegEnumSubKeyNames(HKEY_CURRENT_USER, Under("Missing").c_str(), none));
    EXPECT_TRUE(none.IsEmpty());
}

} // namespace
