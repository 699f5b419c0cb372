// Another process of the session that holds global atoms, as a second copy of the program holds
// its hot keys' atoms, for the tests of a model's own atoms:
//   keldra_atom_holder <atom name>... <ready event> <release event>
// Adds each atom once, signals the ready event, and deletes them when the release event is
// signalled (or a minute has passed, so that a failed test leaves nothing behind).
#include <windows.h>

#include <vector>

int main(int argc, char** argv)
{
    if (argc < 4)
    {
        return 2;
    }
    HANDLE ready = ::OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[argc - 2]);
    HANDLE release = ::OpenEventA(SYNCHRONIZE, FALSE, argv[argc - 1]);
    if (ready == nullptr || release == nullptr)
    {
        return 3;
    }
    std::vector<ATOM> atoms;
    for (int i = 1; i < argc - 2; ++i)
    {
        atoms.push_back(::GlobalAddAtomA(argv[i]));
    }
    int result = 0;
    for (ATOM atom : atoms)
    {
        if (atom == 0)
        {
            result = 4;
        }
    }
    if (result == 0)
    {
        ::SetEvent(ready);
        result = ::WaitForSingleObject(release, 60000) == WAIT_OBJECT_0 ? 0 : 5;
    }
    for (ATOM atom : atoms)
    {
        if (atom != 0)
        {
            ::GlobalDeleteAtom(atom);
        }
    }
    ::CloseHandle(release);
    ::CloseHandle(ready);
    return result;
}
