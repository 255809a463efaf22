/*
 * Works out from byte totals how much of a DVD a copy can keep and how far its video must shrink.
 * Each candidate copy is split into bytes that stay and video bytes that scale, so its ratio
 * follows from one linear equation. PlanShrink tries the candidates from the fullest down, filling
 * one plan on the way.
 */
#include "ShrinkPlan.h"

#include <algorithm>

#include "Tables.h"

namespace shrinkengine {

namespace {

double Percent(float value, double fallback)
{
    // Written as a negation so that NaN takes the fallback too, as zero, negatives and values over
    // 100 do.
    if (!(value > 0.0f) || value > 100.0f)
        return fallback;
    return std::max(kLowestRatio, (double)value / 100.0);
}

}  // namespace

ShrinkOptions ShrinkOptions::FromJob(const SHRINK_JOB& job)
{
    ShrinkOptions o;
    o.minRatio = Percent(job.fMinRatio, 0.5);
    o.wholeFloor = Percent(job.fUNoRatio, 0.8);
    o.floorAdjusted = job.nNotAdjNoRatio == 0;
    o.keepMenus = job.nKeepMenu != 0;
    o.shrinkMenus = job.nCvtMenu != 0;
    o.stopMinutesPerHour = job.byStopTime;
    return o;
}

double CopyBytes::ratioFor(uint64_t size) const
{
    if (fixed + video <= size)
        return 1.0 + 1e-9;
    // Tested before the subtraction, which would wrap below zero; 0.0 lies under the floors
    // FromJob yields, so the copy is turned down.
    if (size <= fixed || video == 0)
        return 0.0;
    // With 1000 fixed, 4000 of video and a size of 3000 this is 0.5.
    return (double)(size - fixed) / (double)video;
}

CopyBytes WholeBytes(const DvdInfo& info, bool shrinkMenus)
{
    CopyBytes c;
    uint64_t video = 0;
    for (const TitleSetInfo& t : info.titleSets) {
        video += t.titleVobs.video;
        if (shrinkMenus)
            video += t.menuVobs.video;
    }
    if (shrinkMenus)
        video += info.managerMenuVobs.video;
    // Capped so that the fixed part, the remainder of the total, cannot wrap.
    c.video = std::min(video, info.totalBytes);
    c.fixed = info.totalBytes - c.video;
    return c;
}

CopyBytes MainTitleBytes(const DvdInfo& info, bool menus, bool shrinkMenus)
{
    CopyBytes c;
    const TitleSetInfo* set = info.mainSet();
    if (!set)
        return c;
    // Twice, as DVD-Video keeps a BUP backup beside each IFO.
    c.fixed = SectorBytes(info.managerIfoBytes) * 2 + set->ifoBytes * 2;
    c.fixed += set->titleVobs.bytes - set->titleVobs.video;
    c.video = set->titleVobs.video;
    if (menus) {
        for (const VobsBytes* m : {&info.managerMenuVobs, &set->menuVobs}) {
            c.fixed += shrinkMenus ? m->bytes - m->video : m->bytes;
            c.video += shrinkMenus ? m->video : 0;
        }
    }
    return c;
}

ShrinkPlan PlanShrink(const DvdInfo& info, uint64_t target, uint64_t tolerance, const ShrinkOptions& options)
{
    const uint64_t limit = target + tolerance;
    ShrinkPlan plan;
    plan.smallestBytes = MainTitleBytes(info, false, false).at(options.minRatio);

    // A ratio for these parts no lower than floor that lands within the
    // limit, aimed at the target; false when there is none.
    // The aim leaves the rate control a margin of 3 % of the video where
    // the tolerance is smaller.
    auto fits = [&](const CopyBytes& parts, double floor, double* ratio) {
        // Judged against the limit, not the aim: raising the ratio to the floor below may
        // overshoot the aim but still stays within the limit.
        if (parts.ratioFor(limit) < floor)
            return false;
        const uint64_t margin = parts.video * 3 / 100;
        // With a target of 1000, a tolerance of 10 and 2000 of video, the margin is 60 and the aim
        // 950; a tolerance of 100 leaves it at 1000.
        const uint64_t aim = std::min(target, limit > margin ? limit - margin : 0);
        *ratio = std::min(1.0, std::max(floor, parts.ratioFor(aim)));
        plan.floor = floor;
        return true;
    };
    auto take = [&](ShrinkBranch branch, const CopyBytes& parts, double ratio) {
        plan.branch = branch;
        plan.parts = parts;
        plan.ratio = ratio;
        plan.bytes = parts.at(ratio);
        return plan;
    };

    const CopyBytes whole = WholeBytes(info, false);
    if (whole.fixed + whole.video <= limit)
        return take(ShrinkBranch::Whole, whole, 1.0);
    const CopyBytes wholeShrunk = WholeBytes(info, options.shrinkMenus);
    const double wholeFloor = options.floorAdjusted ? std::max(options.minRatio, options.wholeFloor) : options.minRatio;
    double ratio = 1.0;
    if (fits(wholeShrunk, wholeFloor, &ratio)) {
        plan.shrinkMenus = options.shrinkMenus;
        return take(ShrinkBranch::WholeAtRatio, wholeShrunk, ratio);
    }
    // The branches above return with menus at its default of true; only from here on can the menus
    // be dropped.
    plan.menus = options.keepMenus;
    plan.shrinkMenus = options.keepMenus && options.shrinkMenus;
    const CopyBytes main = MainTitleBytes(info, plan.menus, plan.shrinkMenus);
    if (fits(main, options.minRatio, &ratio))
        return take(ShrinkBranch::MainTitle, main, ratio);
    take(ShrinkBranch::Refused, main, options.minRatio);
    return plan;
}

bool AnyDiscCanHold(const DvdInfo& info)
{
    return MainTitleBytes(info, false, false).at(kLowestRatio) <= kLargestDisc;
}

}  // namespace shrinkengine
