/*
 * Checks conversion between Windows-1252 and UTF-8 in both directions, and what replaces the
 * characters Windows-1252 cannot hold. Also checks the width of a UTF-8 string, counted in
 * characters.
 */
#include "history/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace CarluneHistory;

namespace {

TEST(Utf8, ConvertsBothWaysThroughWindows1252)
{
    // Each pair must convert exactly both ways. The last pair is built with an explicit length so
    // that its NUL byte passes through and does not end the string.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"01 \xA4"
         "02",
         "01 ¤02"},
        {"enti\xE8re", "entière"},
        {"N\xB0"
         "Chance",
         "N°Chance"},
        {"\x80\x9C", "€œ"},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto &[windows1252, utf8] : cases) {
        EXPECT_EQ(Utf8FromWindows1252(windows1252), utf8);
        EXPECT_EQ(Windows1252FromUtf8(utf8), windows1252);
    }
}

TEST(Utf8, WhatWindows1252CannotHoldBecomesOneNonDigit)
{
    // A valid character that Windows-1252 lacks becomes one '?'. In a malformed sequence, each
    // byte becomes its own '?': the overlong form gives two, the surrogate three, and the value
    // beyond U+10FFFF four. A digit after a cut-short lead byte is kept as it is.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"1\u0667"
         "2",
         "1?2"}, // an Arabic-Indic digit
        {"1\U0001F600"
         "2",
         "1?2"}, // beyond the first plane
        {"1\xFF"
         "2",
         "1?2"},         // no UTF-8 lead byte
        {"1\xC3", "1?"}, // cut short at the end
        {"1\xC3"
         "2",
         "1?2"},                 // cut short before a digit
        {"\xC0\xB1", "??"},      // an overlong "1"
        {"\xED\xA0\x80", "???"}, // a surrogate
        {"\xF4\x90\x80\x80"
         "7",
         "????7"}, // beyond U+10FFFF
    };
    for (const auto &[utf8, windows1252] : cases)
        EXPECT_EQ(Windows1252FromUtf8(utf8), windows1252) << utf8;
}

TEST(Utf8, WidthCountsCharacters)
{
    // Width counts characters, not bytes: "¤01 €" is five characters though the ¤ and € take
    // several bytes each.
    EXPECT_EQ(Utf8Width(""), 0u);
    EXPECT_EQ(Utf8Width("N°"), 2u);
    EXPECT_EQ(Utf8Width("¤01 €"), 5u);
}

} // namespace
