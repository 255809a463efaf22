#pragma once
// What a shrink makes of a DVD for a target size, chosen in this order, the
// first that fits within the target plus the tolerance:
//  1. the whole DVD as it is;
//  2. the whole DVD with the video of its titles re-quantised at one ratio
//     (menus too with "CvtMenu"), never below the whole-disc floor: the
//     larger of "MinRatio" and "UNoRatio" percent, or "MinRatio" alone
//     when "NOTAdjNoRatio" is non-zero;
//  3. the main title set alone (the one with the longest program chain) at
//     the ratio it needs, never below "MinRatio": with "KeepMenu" with the
//     disc menu and its own menus (re-quantised too with "CvtMenu"),
//     without any menu otherwise;
//  4. nothing: the shrink is refused.
// Ratios are of the bytes of the video packs; audio, sub-pictures and
// navigation packs are kept as they are.  A ratio aims at the target size;
// the tolerance is what the result may exceed it by.

#include <shrinkengine/ShrinkEngine.h>

#include <cstdint>

#include "DvdInfo.h"

namespace shrinkengine {

// Ratios below this re-quantise pictures to little more than their
// outlines; a "MinRatio" beneath it is taken as it.
const double kLowestRatio = 0.2;

struct ShrinkOptions {
    double minRatio = 0.5;     // "MinRatio" / 100
    double wholeFloor = 0.8;   // "UNoRatio" / 100
    bool floorAdjusted = true; // "NOTAdjNoRatio" == 0
    bool keepMenus = false;    // "KeepMenu"
    bool shrinkMenus = false;  // "CvtMenu"
    // "StopTime": the longest the job may run, in minutes for each hour of
    // the video it re-quantises; 0 for no limit.
    unsigned stopMinutesPerHour = 10;
    static ShrinkOptions FromJob(const SHRINK_JOB& job);
};

enum class ShrinkBranch { Whole, WholeAtRatio, MainTitle, Refused };

// The parts of a copy and what they take.
struct CopyBytes {
    uint64_t fixed = 0;  // what stays as it is
    uint64_t video = 0;  // video packs that are re-quantised
    // Bytes at a ratio of the video.
    uint64_t at(double ratio) const { return fixed + (uint64_t)((double)video * ratio); }
    // The ratio that brings the copy to size (above 1: it fits as it is).
    double ratioFor(uint64_t size) const;
};

struct ShrinkPlan {
    ShrinkBranch branch = ShrinkBranch::Refused;
    double ratio = 1.0;        // of the video that is re-quantised (1: none)
    double floor = 1.0;        // the lowest ratio the branch allows
    bool menus = true;         // the copy keeps the menus
    bool shrinkMenus = false;  // and re-quantises their video
    CopyBytes parts;           // of the branch taken (of the main title alone when refused)
    uint64_t bytes = 0;        // what the copy should take
    // The smallest copy any branch can make.
    uint64_t smallestBytes = 0;
};

CopyBytes WholeBytes(const DvdInfo& info, bool shrinkMenus);
CopyBytes MainTitleBytes(const DvdInfo& info, bool menus, bool shrinkMenus);

ShrinkPlan PlanShrink(const DvdInfo& info, uint64_t target, uint64_t tolerance, const ShrinkOptions& options);

// The most a recordable DVD holds (two layers).
const uint64_t kLargestDisc = 8543666176ull;
// Whether some shrink fits a recordable DVD: the analysis, which knows
// neither the options nor the target, refuses only what no "MinRatio"
// brings onto any disc (the main title alone at the lowest ratio).
bool AnyDiscCanHold(const DvdInfo& info);

}  // namespace shrinkengine
