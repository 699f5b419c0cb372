// What other programs of the Wine session hold, for the tests of what a model takes there: global
// hot keys and global atoms belong to the whole session, so another program (a second copy of the
// program, say) may hold a key or a name a model wants. A holder is a helper process of the models'
// tests that takes what it is given and keeps it until the holder goes; a test checks the
// references its model holds to an atom, never whether a name is there at all.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>
#include <vector>

// A helper program started with the arguments and two events of its own: it signals the first
// once it holds what it was given, and gives it back once the second is signalled.
class HolderProcess
{
public:
    ~HolderProcess();
    HolderProcess(const HolderProcess&) = delete;
    HolderProcess& operator=(const HolderProcess&) = delete;

    // Whether the other process holds what it was given (it ends at once when it cannot).
    bool Holds() const;

protected:
    // `program` is the build's path of the helper.
    HolderProcess(const char* program, const std::string& arguments);

private:
    HANDLE m_ready = nullptr;
    HANDLE m_release = nullptr;
    HANDLE m_process = nullptr;
};

// Another process holding one global hot key (virtual key, MOD_ flags) until the holder goes.
class HotkeyHolder : public HolderProcess
{
public:
    HotkeyHolder(UINT virtualKey, UINT registerModifiers);
};

// Another process holding one reference to each named global atom until the holder goes.
class GlobalAtomHolder : public HolderProcess
{
public:
    explicit GlobalAtomHolder(std::initializer_list<const char*> names);
};

// The name of a global atom; "" when there is no such atom.
std::string GlobalAtomName(ATOM atom);

// The references to named global atoms taken since the object was made: for each name, how many
// references the whole session holds now less how many it held then. A model that holds its atoms
// adds one each, and gives them back when it goes, whoever else holds the names.
class AtomReferencesTaken
{
public:
    explicit AtomReferencesTaken(std::initializer_list<const char*> names);
    // One count a name, in the names' order; -1 for a name whose count the system does not tell.
    std::vector<int> Now() const;

private:
    std::vector<std::string> m_names;
    std::vector<int> m_before;
};
