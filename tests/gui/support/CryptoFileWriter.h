#pragma once
// The encrypted-file writer of the core tests (tests/support), made available to the GUI tests:
// CryptoFixtures.cpp compiles it into the GUI test helper library, and its own
// #include "support/CryptoFileWriter.h" finds this file through that library's include path.
#include "../../support/CryptoFileWriter.h"
