// The command line parsed into what the program does at start-up.
#include <gtest/gtest.h>

#include <vector>

#include "CCommandLineInfo.h"

namespace {

// Parses each row's arguments, given without a program name, into a fresh CCommandLineInfo and
// compares the shell command, the file name and the splash flag. The rows show that a switch may
// start with a slash or a dash in either case, that an unknown switch changes nothing, and that
// the first of two file names is kept.
TEST(CommandLine, ArgumentsBecomeTheShellCommandFileAndLogo)
{
    struct Case
    {
        std::vector<const char*> arguments;
        CCommandLineInfo::ShellCommand command;
        const char* file;
        BOOL logo;
    };
    const Case cases[] = {
        {{}, CCommandLineInfo::FileNew, "", TRUE},
        {{"C:\\work\\demo.mcw"}, CCommandLineInfo::FileOpen, "C:\\work\\demo.mcw", TRUE},
        {{"/dde"}, CCommandLineInfo::FileDDE, "", TRUE},
        {{"-DDE"}, CCommandLineInfo::FileDDE, "", TRUE},
        {{"/nologo"}, CCommandLineInfo::FileNew, "", FALSE},
        {{"/NoLogo", "b.mcw", "c.mcw"}, CCommandLineInfo::FileOpen, "b.mcw", FALSE},
        {{"/unknown"}, CCommandLineInfo::FileNew, "", TRUE},
    };
    for (const Case& c : cases)
    {
        CCommandLineInfo info;
        // The first row passes a count of 0, where data() may be null.
        info.ParseArguments(static_cast<int>(c.arguments.size()), c.arguments.data());
        SCOPED_TRACE(c.arguments.empty() ? "(none)" : c.arguments[0]);
        EXPECT_EQ(c.command, info.m_nShellCommand);
        EXPECT_STREQ(c.file, info.m_strFileName);
        EXPECT_EQ(c.logo, info.m_bShowSplash);
    }
}

} // namespace
