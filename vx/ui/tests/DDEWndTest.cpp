// The DDE window as the shell reaches it: a DDE client on another thread starts a conversation
// with "KOVAKELDRA" and "system" and sends the open command; other topics are not answered.
#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include <windows.h>

#include <dde.h>
#include <ddeml.h>

#include <gtest/gtest.h>

#include "CVxDDEWnd.h"
#include "WaitUntil.h"

namespace {

class Owner : public IVxDDEOwner
{
public:
    Owner() : m_application(::GlobalAddAtomA("KOVAKELDRA")), m_topic(::GlobalAddAtomA("system")) {}
    ~Owner()
    {
        ::GlobalDeleteAtom(m_application);
        ::GlobalDeleteAtom(m_topic);
    }
    ATOM GetDDEApplicationAtom() const override { return m_application; }
    ATOM GetDDETopicAtom() const override { return m_topic; }
    BOOL OnDDECommand(LPCSTR command) override
    {
        commands.push_back(command);
        return TRUE;
    }
    std::vector<std::string> commands;

private:
    ATOM m_application;
    ATOM m_topic;
};

HDDEDATA CALLBACK ClientCallback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR)
{
    return nullptr;
}

struct ClientResult
{
    bool connected = false;
    DWORD ack = 0;
};

// A DDEML client, as the shell's open verb uses.
ClientResult RunClient(const char* topicName, const char* command)
{
    ClientResult result;
    DWORD instance = 0;
    if (::DdeInitializeA(&instance, ClientCallback, APPCMD_CLIENTONLY, 0) != DMLERR_NO_ERROR)
        return result;
    HSZ service = ::DdeCreateStringHandleA(instance, "KOVAKELDRA", CP_WINANSI);
    HSZ topic = ::DdeCreateStringHandleA(instance, topicName, CP_WINANSI);
    HCONV conversation = ::DdeConnect(instance, service, topic, nullptr);
    if (conversation)
    {
        result.connected = true;
        DWORD ack = 0;
        ::DdeClientTransaction(reinterpret_cast<LPBYTE>(const_cast<char*>(command)),
                               static_cast<DWORD>(strlen(command) + 1), conversation, nullptr, 0, XTYP_EXECUTE, 5000,
                               &ack);
        result.ack = ack;
        ::DdeDisconnect(conversation);
    }
    ::DdeFreeStringHandle(instance, service);
    ::DdeFreeStringHandle(instance, topic);
    ::DdeUninitialize(instance);
    return result;
}

ClientResult ClientWhilePumping(const char* topic, const char* command)
{
    ClientResult result;
    std::atomic<bool> done(false);
    std::thread client([&] {
        result = RunClient(topic, command);
        done = true;
    });
    // The window answers on this thread: its messages are pumped while the client talks to it.
    EXPECT_TRUE(WaitUntil([&] { return done.load(); }, 60000, true)) << "the client never finished";
    client.join();
    return result;
}

TEST(DDEWnd, OpenCommandReachesTheOwnerWithAPositiveAck)
{
    Owner owner;
    CVxDDEWnd window;
    ASSERT_TRUE(window.Create(&owner));
    ClientResult result = ClientWhilePumping("system", "[open(\"C:\\work\\clip list.mcw\")]");
    EXPECT_TRUE(result.connected);
    EXPECT_EQ(static_cast<DWORD>(DDE_FACK), result.ack & 0xFFFF);
    EXPECT_EQ(std::vector<std::string>{"[open(\"C:\\work\\clip list.mcw\")]"}, owner.commands);
}

TEST(DDEWnd, OtherTopicsAreNotAnsweredAndADisabledWindowDropsCommands)
{
    Owner owner;
    CVxDDEWnd window;
    ASSERT_TRUE(window.Create(&owner));
    EXPECT_FALSE(ClientWhilePumping("other", "[open(\"x\")]").connected);
    window.EnableWindow(FALSE);
    ClientResult result = ClientWhilePumping("system", "[open(\"y\")]");
    EXPECT_TRUE(result.connected);
    EXPECT_TRUE(owner.commands.empty());
}

// A client may send an execute block without a terminating zero: the command is the block's own
// bytes, never what lies after it in memory. Each block is cut down from a larger one filled with
// other characters, so the bytes after its end are not zero.
TEST(DDEWnd, AnExecuteBlockIsReadNoFurtherThanItsOwnSize)
{
    Owner owner;
    CVxDDEWnd window;
    ASSERT_TRUE(window.Create(&owner));
    HWND client = ::CreateWindowExA(0, "STATIC", "", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, client);
    struct Case
    {
        const char* what;
        std::string block;
        std::string command;
    };
    const Case cases[] = {
        {"no zero", "[open(\"C:\\a b.mcw\")]", "[open(\"C:\\a b.mcw\")]"},
        {"no zero, one byte", "[", "["},
        {"a zero inside", std::string("[open(\"c.mcw\")]\0[open(\"d.mcw\")]", 31), "[open(\"c.mcw\")]"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        owner.commands.clear();
        HGLOBAL memory = ::GlobalAlloc(GMEM_FIXED, c.block.size() + 100);
        ASSERT_NE(nullptr, memory);
        std::memset(memory, 'x', c.block.size() + 100);
        std::memcpy(memory, c.block.data(), c.block.size());
        // Cut in place: a fixed block keeps its address.
        ASSERT_EQ(memory, ::GlobalReAlloc(memory, c.block.size(), 0));
        ASSERT_EQ(c.block.size(), ::GlobalSize(memory));
        window.SendMessage(WM_DDE_EXECUTE, reinterpret_cast<WPARAM>(client), reinterpret_cast<LPARAM>(memory));
        EXPECT_EQ(std::vector<std::string>{c.command}, owner.commands);
        ::GlobalFree(memory);
    }
    MSG ack = {};
    while (::PeekMessageA(&ack, client, WM_DDE_ACK, WM_DDE_ACK, PM_REMOVE))
        ::FreeDDElParam(WM_DDE_ACK, ack.lParam);
    ::DestroyWindow(client);
}

} // namespace
