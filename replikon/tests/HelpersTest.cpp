/*
 * Checks a single grouped number: 1000 must read "1,000".
 */
#include <gtest/gtest.h>
#include "SizeText.h"
TEST(SizeText, Placeholder) { EXPECT_EQ(CString("1,000"), FormatThousands(1000)); }
