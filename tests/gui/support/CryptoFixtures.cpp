// The test-only writer of "*.cry" files, compiled once more for the GUI tests (see
// CryptoFileWriter.h beside this file).
#include "../../support/CryptoFileWriter.cpp"
