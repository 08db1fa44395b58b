// The test programs' shared copy of the game and the engine layer is linked from their static
// libraries whole; this file only gives the shared library a source of its own.
