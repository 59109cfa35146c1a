// Headers of the test programs, compiled once per test program.
#pragma once

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "precompiled.h"
