// The process environment of a window session, set before the window system is started (and
// before any thread runs, since it writes environment variables): nothing the game links may
// start a program of its own.
#pragma once

void prepareWindowEnvironment();
