// The application's help overrides on the real application object, with the help library's
// entry replaced by a recorder: WinHelp commands become HTML Help commands, contexts become
// topics, and context-menu and WM_HELP help get a pair list or context help, never a number where
// the library reads a pointer.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "CKeldraApp.h"
#include "CKeldraHelpTopicMap.h"
#include "CKeldraHtmlHelp.h"
#include "Registration.h"
#include "ShellTestSupport.h"
#include "WinePath.h"

namespace {

TEST(AppHelpTest, EveryHelpRequestReachesHtmlHelpWithATopic)
{
    ProgramRegistryKey registry;
    CKeldraApp app;
    app.m_strHelpFilePath = "C:\\Help\\Keldra.chm";
    const KeldraHtmlHelpEntry previous = CKeldraHtmlHelp::SetDefaultEntry(&RecordHelpCall);
    const Registration recordingHelp([previous] { CKeldraHtmlHelp::SetDefaultEntry(previous); });
    std::vector<HelpCall>& calls = RecordedHelpCalls();
    HWND dialog = CreateWindowA("STATIC", "dialog", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr,
                                nullptr, nullptr);
    const Registration dialogShown([dialog] { DestroyWindow(dialog); });
    HWND control = CreateWindowA("EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, dialog,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(1021)), nullptr, nullptr);

    const struct
    {
        const char* name;
        bool focusOnControl;
        void (*request)(CKeldraApp&);
        UINT command;
        DWORD_PTR data;
        std::vector<DWORD> pairs;
    } cases[] = {
        {"context help", false, [](CKeldraApp& a) { a.WinHelp(0x20000 + 9600, HELP_CONTEXT); }, 15, 5637, {}},
        {"frame's context help", false, [](CKeldraApp& a) { a.WinHelpInternal(0x10000 + 32918); }, 15, 5696, {}},
        {"system command", false, [](CKeldraApp& a) { a.WinHelp(0x10000 + 0xEF20, HELP_CONTEXT); }, 15, 5679, {}},
        {"index opens the contents", false, [](CKeldraApp& a) { a.WinHelp(0, HELP_INDEX); }, 1, 0, {}},
        {"finder opens the contents", false, [](CKeldraApp& a) { a.WinHelp(7, HELP_FINDER); }, 1, 7, {}},
        {"WM_HELP on a control",
         true,
         [](CKeldraApp& a) { a.WinHelp(0x20000 + 1021, HELP_WM_HELP); },
         17,
         0,
         {1021, 5552, 0, 0}},
        {"context menu on a control",
         true,
         [](CKeldraApp& a) { a.WinHelp(0x20000 + 1021, HELP_CONTEXTMENU); },
         16,
         0,
         {1021, 5552, 0, 0}},
        {"WM_HELP without a control",
         false,
         [](CKeldraApp& a) { a.WinHelp(0x20000 + 1021, HELP_WM_HELP); },
         15,
         5552,
         {}},
        {"HTML Help directly", false, [](CKeldraApp& a) { a.HtmlHelp(0x20000 + 130); }, 15, 5679, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetFocus(c.focusOnControl ? control : dialog);
        calls.clear();
        c.request(app);
        ASSERT_EQ(1u, calls.size());
        EXPECT_EQ("C:\\Help\\Keldra.chm", calls[0].file);
        EXPECT_EQ(c.command, calls[0].command);
        EXPECT_EQ(c.pairs, calls[0].pairs);
        if (c.pairs.empty())
        {
            EXPECT_EQ(c.data, calls[0].data);
        }
        else
        {
            EXPECT_EQ(control, calls[0].window);
        }
    }
}

std::string ReadWholeFile(const std::string& path)
{
    std::string data;
    if (std::FILE* file = std::fopen(path.c_str(), "rb"))
    {
        char buffer[4096];
        size_t read = 0;
        while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            data.append(buffer, read);
        std::fclose(file);
    }
    return data;
}

uint32_t ReadDword(const std::string& data, size_t at)
{
    uint32_t value = 0;
    if (at + sizeof value <= data.size())
        std::memcpy(&value, data.data() + at, sizeof value);
    return value;
}

// The entries of a compiled help file's directory, each name with its length (the file's bytes
// before compression): the header's second section holds the directory header, followed by its
// listing chunks, each a run of entries (name length, name, section, offset, length; numbers of
// seven bits a byte, high bit set where more follow).
std::map<std::string, size_t> HelpFileEntries(const std::string& chm)
{
    std::map<std::string, size_t> entries;
    if (chm.compare(0, 4, "ITSF") != 0)
        return entries;
    const size_t directory = ReadDword(chm, 0x48);
    if (chm.compare(directory, 4, "ITSP") != 0)
        return entries;
    const size_t headerLength = ReadDword(chm, directory + 8);
    const size_t chunkSize = ReadDword(chm, directory + 0x10);
    const size_t chunks = ReadDword(chm, directory + 0x2C);
    for (size_t chunk = 0; chunk < chunks; ++chunk)
    {
        const size_t start = directory + headerLength + chunk * chunkSize;
        if (start + chunkSize > chm.size() || chm.compare(start, 4, "PMGL") != 0)
            continue;
        const size_t end = start + chunkSize - ReadDword(chm, start + 4);
        size_t at = start + 20;
        auto number = [&] {
            size_t value = 0;
            while (at < end)
            {
                const unsigned char byte = static_cast<unsigned char>(chm[at++]);
                value = value << 7 | (byte & 0x7F);
                if (!(byte & 0x80))
                    break;
            }
            return value;
        };
        while (at < end)
        {
            const size_t length = number();
            if (at + length > end)
                break;
            const std::string name = chm.substr(at, length);
            at += length;
            number();
            number();
            entries[name] = number();
        }
    }
    return entries;
}

// The text between a page's <title> and </title>, and its body's text without its tags.
std::string PageTitle(const std::string& page)
{
    const size_t start = page.find("<title>");
    const size_t end = page.find("</title>");
    if (start == std::string::npos || end == std::string::npos || end < start)
        return "";
    const std::string title = page.substr(start + 7, end - start - 7);
    return title.find_first_not_of(" \t\r\n") == std::string::npos ? "" : title;
}

std::string BodyText(const std::string& page)
{
    const size_t start = page.find("<body>");
    const size_t end = page.find("</body>");
    if (start == std::string::npos || end == std::string::npos || end < start)
        return "";
    std::string text;
    bool inTag = false;
    for (char c : page.substr(start, end - start))
    {
        if (c == '<' || c == '>')
            inTag = c == '<';
        else if (!inTag && !std::isspace(static_cast<unsigned char>(c)))
            text += c;
    }
    return text;
}

// The help sources' context map: each topic number with the page its alias names.
std::map<DWORD, std::string> TopicPages(const std::string& sources)
{
    std::map<std::string, DWORD> topicOfAlias;
    std::istringstream header(ReadWholeFile(sources + "/vxScrPre.h"));
    std::string define;
    std::string alias;
    DWORD topic = 0;
    while (header >> define)
    {
        if (define == "#define" && header >> alias >> topic)
            topicOfAlias[alias] = topic;
    }
    std::map<DWORD, std::string> pages;
    std::istringstream project(ReadWholeFile(sources + "/vxScrPre.hhp"));
    std::string line;
    bool aliases = false;
    while (std::getline(project, line))
    {
        if (!line.empty() && line[0] == '[')
            aliases = line.compare(0, 7, "[ALIAS]") == 0;
        const size_t equals = line.find('=');
        if (aliases && equals != std::string::npos && topicOfAlias.count(line.substr(0, equals)))
            pages[topicOfAlias[line.substr(0, equals)]] = line.substr(equals + 1);
    }
    return pages;
}

// Every topic the help-topic map can give, asked for through the application's help route, is
// mapped by the help file's sources to a page that the help file built beside the program holds,
// whole (its length there is the page's, so the page compiled is the one read here), with a title
// and text; the compiled file's context map (#IVB: its size, then for each topic its number and
// where its page's name is stored) has one entry for each topic the sources map.
TEST(AppHelpTest, EveryTopicOfTheMapIsAPageOfTheShippedHelpFile)
{
    ProgramRegistryKey registry;
    const std::string helpFile = WinePath(KELDRA_HELP_FILE);
    const std::string compiled = ReadWholeFile(helpFile);
    const std::map<std::string, size_t> entries = HelpFileEntries(compiled);
    ASSERT_FALSE(entries.empty()) << "no help file directory in " << helpFile;
    const std::string sources = WinePath(KELDRA_HELP_SOURCES);
    const std::map<DWORD, std::string> pages = TopicPages(sources);
    ASSERT_EQ(1u, entries.count("/#IVB"));
    EXPECT_EQ(4 + 8 * pages.size(), entries.at("/#IVB"));

    // One context of each topic: every command and resource id the map knows.
    std::map<DWORD_PTR, DWORD_PTR> contextOfTopic;
    const CKeldraHelpTopicMap& map = CKeldraHelpTopicMap::Get();
    for (DWORD_PTR kind : {0x10000u, 0x20000u})
    {
        for (DWORD_PTR id = 1; id <= 0xFFFF; ++id)
            contextOfTopic.emplace(map.GetTopic(kind + id, CKeldraHtmlHelp::kHelpContext), kind + id);
    }
    contextOfTopic.emplace(map.GetTopic(0x5E8F9, CKeldraHtmlHelp::kHelpContext), 0x5E8F9);
    EXPECT_EQ(36u, contextOfTopic.size());

    CKeldraApp app;
    app.m_strHelpFilePath = helpFile.c_str();
    const KeldraHtmlHelpEntry previous = CKeldraHtmlHelp::SetDefaultEntry(&RecordHelpCall);
    const Registration recordingHelp([previous] { CKeldraHtmlHelp::SetDefaultEntry(previous); });
    std::vector<HelpCall>& calls = RecordedHelpCalls();
    for (const auto& [topic, context] : contextOfTopic)
    {
        SCOPED_TRACE(topic);
        calls.clear();
        app.WinHelp(context, HELP_CONTEXT);
        ASSERT_EQ(1u, calls.size());
        EXPECT_EQ(helpFile, calls[0].file);
        EXPECT_EQ(topic, calls[0].data);
        const auto page = pages.find(static_cast<DWORD>(calls[0].data));
        ASSERT_NE(pages.end(), page) << "no page is mapped to the topic";
        const auto entry = entries.find("/" + page->second);
        ASSERT_NE(entries.end(), entry) << page->second << " is not in the help file";
        const std::string source = ReadWholeFile(sources + "/" + page->second);
        EXPECT_NE(0u, entry->second) << page->second << " is empty in the help file";
        EXPECT_EQ(source.size(), entry->second) << page->second << " in the help file is not the page's source";
        EXPECT_NE("", PageTitle(source)) << page->second << " has no title";
        EXPECT_NE("", BodyText(source)) << page->second << " has no text";
    }
    // Help > Contents opens the file's contents, which the file holds too.
    EXPECT_EQ(1u, entries.count("/#SYSTEM"));
}

} // namespace
