// Which build of the player runs: the program's, or the player library's, which drives the
// toolkit's older play control (no discs), runs a medium as soon as it opens, reports missing
// codecs only when nothing of the source could be rendered, has no context menu, a shorter text
// table and one registered message, labels its rate "&Play Rate:" and offers no Help in its Open
// URL dialog. Its menu and accelerators are resources of the library's own.
#pragma once

enum class MMPlayerBuild
{
    Program,
    Library,
};
