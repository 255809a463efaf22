// The authoring builders' option set: one object, seven faces.
#include <burnthread/BurnUIParam.h>

#include <cstring>
#include <mutex>
#include <string>

namespace {

// Copies as much of the text as fits and ends it with a NUL, so a long value is cut instead of
// overrunning the caller's buffer. With size 4, "abcdef" becomes "abc" plus the NUL. With size 1
// the buffer holds just the NUL.
void CopyBounded(const std::string& text, char* buffer, int size) {
    // A null buffer or a size below 1 leaves memory untouched. This test must come first: the next
    // line subtracts 1 from size as a size_t, and a size of 0 would wrap to a huge limit.
    if (!buffer || size < 1) return;
    const size_t n = text.size() < (size_t)size - 1 ? text.size() : (size_t)size - 1;
    memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

// A null pointer becomes an empty string, because building a std::string from null is undefined.
// The text setters all go through here, so passing null clears the stored text.
std::string Text(const char* text) { return text ? text : ""; }

// All seven faces are bases of this one object and read and write the same Options member, so a
// value set through one face is at once visible wherever the object is used. Setters store what
// they get without a range check, and getters hand it back unchanged. Text goes in through Text
// and comes out through CopyBounded, so callers never hold pointers into the stored strings.
class UIParamSet final : public CBurnUIParamSet {
public:
    // ---------------------------------------------------- IBurnUIParamSetting
    void GetDiscLabel(char* buffer, int size) override { CopyBounded(m.label, buffer, size); }
    void SetDiscLabel(const char* text) override { m.label = Text(text); }
    // The BOOL is kept as given, not reduced to 0 or 1, so a caller passing 5 reads 5 back. Test
    // such flags for non-zero, not for equality with TRUE.
    void SetRecordToDisc(BOOL on) override { m.recordToDisc = on; }
    BOOL IsRecordToDisc() override { return m.recordToDisc; }
    BOOL IsBuildVOBFolder() override { return m.buildFolder; }
    void SetBuildVOBFolder(BOOL on) override { m.buildFolder = on; }
    void GetVOBFolderPath(char* buffer, int size) override { CopyBounded(m.folderPath, buffer, size); }
    void SetVOBFolderPath(const char* text) override { m.folderPath = Text(text); }
    BOOL IsBuildImage() override { return m.buildImage; }
    void SetBuildImage(BOOL on) override { m.buildImage = on; }
    void GetImagePath(char* buffer, int size) override { CopyBounded(m.imagePath, buffer, size); }
    void SetImagePath(const char* text) override { m.imagePath = Text(text); }
    BOOL IsBuildOtherOutput() override { return m.buildOther; }
    void SetBuildOtherOutput(BOOL on) override { m.buildOther = on; }
    void GetOtherOutputPath(char* buffer, int size) override { CopyBounded(m.otherPath, buffer, size); }
    void SetOtherOutputPath(const char* text) override { m.otherPath = Text(text); }
    // The Reserved_ methods store nothing and have no effect. They override methods the faces
    // declare, so they go away only together with those declarations.
    void Reserved_UI16() override {}
    void Reserved_UI17() override {}
    void SetDiscFormat(const _DISC_tag& format) override { m.format = format; }
    _DISC_tag GetDiscFormat() override { return m.format; }
    void SetOutputType(const IBurnOutGrpUIParam::OutPut_Video_type& type) override { m.outputType = type; }
    IBurnOutGrpUIParam::OutPut_Video_type GetOutputType() override { return m.outputType; }
    void GetTempVOBFolder(char* buffer, int size) override { CopyBounded(m.tempFolder, buffer, size); }
    void SetTempVOBFolder(const char* text) override { m.tempFolder = Text(text); }
    void Reserved_UI24() override {}
    // Takes over all options of another set in one assignment, replacing every value held here.
    // The strings are copied too, so the two sets stay independent afterwards.
    void Sync(IBurnUIParamSetting* source) override {
        // The cast yields null for a null source or for another implementation of the interface.
        // In both cases Sync returns quietly and this set keeps its values.
        UIParamSet* other = dynamic_cast<UIParamSet*>(source);
        if (other && other != this) m = other->m;
    }

    // ---------------------------------------------------------- content
    void SetIncludeProjectFile(int on) override { m.includeProject = on; }
    int GetIncludeProjectFile() override { return m.includeProject; }
    void SetIncludeRuntimePackage(int on) override { m.includeRuntime = on; }
    int GetIncludeRuntimePackage() override { return m.includeRuntime; }
    // The path is stored even when include is FALSE, so flag and path change together. Switching
    // the folder off while keeping its path means passing the path again; a null path erases it.
    void SetPersonalFolder(BOOL include, const char* path) override {
        m.includePersonal = include;
        m.personalPath = Text(path);
    }
    // The buffer is filled whatever the flag says, so callers must go by the returned BOOL, not by
    // whether a path came back.
    BOOL GetPersonalFolder(char* buffer, int size) override {
        CopyBounded(m.personalPath, buffer, size);
        return m.includePersonal;
    }
    int GetArchiveSlideImages() override { return m.archiveImages; }
    void SetArchiveSlideImages(int on) override { m.archiveImages = on; }
    int GetSvcdFolder() override { return m.svcdFolder; }
    void SetSvcdFolder(int value) override { m.svcdFolder = value; }
    int GetEntryVcdTag() override { return m.entryVcd; }
    void SetEntryVcdTag(int value) override { m.entryVcd = value; }

    // --------------------------------------------------------- recorder
    void SetSpeedValue(DWORD speed) override { m.speed = speed; }
    DWORD GetSpeedValue() override { return m.speed; }
    void SetSpeedText(const char* text) override { m.speedText = Text(text); }
    void GetSpeedText(char* buffer, int size) override { CopyBounded(m.speedText, buffer, size); }
    int GetCopies() override { return m.copies; }
    void SetCopies(int copies) override { m.copies = copies; }
    int GetRecorderIndex() override { return m.recorder; }
    void SetRecorderIndex(int index) override { m.recorder = index; }
    int GetSpeedIndex() override { return m.speedIndex; }
    void SetSpeedIndex(int index) override { m.speedIndex = index; }

    // ------------------------------------------------ recorder advanced
    void SetBurnProof(BOOL on) override { m.burnProof = on; }
    BOOL IsBurnProof() override { return m.burnProof; }
    void SetFormatPlusRW(BOOL on) override { m.formatPlusRW = on; }
    BOOL IsFormatPlusRW() override { return m.formatPlusRW; }
    void SetMakeAppendable(BOOL on) override { m.appendable = on; }
    BOOL IsMakeAppendable() override { return m.appendable; }
    void SetWriteTest(BOOL on) override { m.writeTest = on; }
    BOOL IsWriteTest() override { return m.writeTest; }
    void SetQuickEject(BOOL on) override { m.quickEject = on; }
    BOOL IsQuickEject() override { return m.quickEject; }

    // -------------------------------------------------- output advanced
    BOOL IsVCDCompliant() override { return m.vcdCompliant; }
    void SetVCDCompliant(BOOL on) override { m.vcdCompliant = on; }
    void SetDoNotConvertCompliant(BOOL on) override { m.keepCompliant = on; }
    BOOL IsDoNotConvertCompliant() override { return m.keepCompliant; }
    void SetAcceptMpegAudioNTSC(int on) override { m.mpegAudioNtsc = on; }
    int GetAcceptMpegAudioNTSC() override { return m.mpegAudioNtsc; }
    int GetAfterPlayType() override { return m.afterPlay; }
    void SetAfterPlayType(int type) override { m.afterPlay = type; }
    int GetAutoRepeat() override { return m.autoRepeat; }
    void SetAutoRepeat(int on) override { m.autoRepeat = on; }
    void SetDiscSpaceText(const char* text) override { m.discSpace = Text(text); }
    void GetDiscSpaceText(char* buffer, int size) override { CopyBounded(m.discSpace, buffer, size); }
    void SetRequiredSpaceText(const char* text) override { m.requiredSpace = Text(text); }
    void GetRequiredSpaceText(char* buffer, int size) override { CopyBounded(m.requiredSpace, buffer, size); }
    void SetAntiFlicker(int on) override { m.antiFlicker = on; }
    int GetAntiFlicker() override { return m.antiFlicker; }
    void Reserved_OA16() override {}
    void Reserved_OA17() override {}
    void SetResampleQuality(int quality) override { m.resample = quality; }
    int GetResampleQuality() override { return m.resample; }
    void GetWorkingFolder(char* buffer, int size) override { CopyBounded(m.workingFolder, buffer, size); }
    void SetWorkingFolder(const char* text) override { m.workingFolder = Text(text); }
    void SetAudioNormalize(int on) override { m.normalize = on; }
    int GetAudioNormalize() override { return m.normalize; }
    // The factor is stored apart from the on/off switch of SetAudioNormalize; neither setter
    // touches the other's value.
    void SetNormalizeFactor(double factor) override { m.normalizeFactor = factor; }
    double GetNormalizeFactor() override { return m.normalizeFactor; }
    void Reserved_OA28() override {}
    void Reserved_OA29() override {}
    void Reserved_OA30() override {}
    void Reserved_OA31() override {}
    void SetEnableXDisc(int on) override { m.xdisc = on; }
    int GetEnableXDisc() override { return m.xdisc; }
    void SetSafeArea(long percent) override { m.safeArea = percent; }
    long GetSafeArea() override { return m.safeArea; }

    // ------------------------------------------------------------ +VR
    void SetDeckCompatible(BOOL on) override { m.deckCompatible = on; }
    BOOL IsDeckCompatible() override { return m.deckCompatible; }

    // ---------------------------------------------------------- eject
    void SetEjectAfterRecording(BOOL on) override { m.ejectAfterRecording = on; }
    BOOL IsEjectAfterRecording() override { return m.ejectAfterRecording; }
    void SetEjectAfterErasing(BOOL on) override { m.ejectAfterErasing = on; }
    BOOL IsEjectAfterErasing() override { return m.ejectAfterErasing; }

private:
    // Every option lives in this struct so that Sync can copy the whole set with one assignment. A
    // new option belongs here with its default; as a member of the outer class it would be left
    // out of Sync.
    struct Options {
        std::string label, folderPath, imagePath, otherPath, tempFolder;
        // A fresh set asks for a disc and for no folder, image or other output.
        BOOL recordToDisc = TRUE, buildFolder = FALSE, buildImage = FALSE, buildOther = FALSE;
        _DISC_tag format = DISC_DVD;
        IBurnOutGrpUIParam::OutPut_Video_type outputType = IBurnOutGrpUIParam::OUT_DVD;
        int includeProject = 0, includeRuntime = 0;
        BOOL includePersonal = FALSE;
        std::string personalPath;
        int archiveImages = 0, svcdFolder = 0, entryVcd = 0;
        DWORD speed = 0;
        std::string speedText;
        // One copy is the default, while the recorder and speed indexes start at the first entry,
        // 0.
        int copies = 1, recorder = 0, speedIndex = 0;
        BOOL burnProof = TRUE, formatPlusRW = FALSE, appendable = FALSE, writeTest = FALSE, quickEject = FALSE;
        BOOL vcdCompliant = FALSE, keepCompliant = TRUE;
        int mpegAudioNtsc = 0, afterPlay = 0, autoRepeat = 0;
        // Both space texts start as "0" and not empty, so a reader asking before they were set
        // still gets a number.
        std::string discSpace = "0", requiredSpace = "0";
        int antiFlicker = 0, resample = 2;
        std::string workingFolder;
        int normalize = 0;
        double normalizeFactor = 0;
        int xdisc = 0;
        long safeArea = 0;
        BOOL deckCompatible = FALSE, ejectAfterRecording = FALSE, ejectAfterErasing = FALSE;
    } m;
};

// Guards the shared pointer and its user count while the set is handed out or released. The
// options inside the set are not covered, so threads sharing it must order their own reads and
// writes.
std::mutex g_lock;
UIParamSet* g_shared = nullptr;
// Number of successful gfnGetUIParamSetting calls not yet matched by gfnFreeUIParamSetting; the
// shared set exists while it is above zero.
int g_users = 0;

UIParamSet* Own(IBurnUIParamSetting* set) { return dynamic_cast<UIParamSet*>(set); }

}  // namespace

// Hands out the one shared set, creating it on first use, and returns 1, or 0 on failure. Each
// success must be matched by one gfnFreeUIParamSetting. After two gets and one free the set still
// lives with its options; the second free deletes it, and the next get starts again from the
// defaults.
int gfnGetUIParamSetting(IBurnUIParamSetting** set) {
    if (!set) return 0;
    std::lock_guard<std::mutex> hold(g_lock);
    if (!g_shared) {
        g_shared = new (std::nothrow) UIParamSet();
        if (!g_shared) {
            *set = nullptr;
            return 0;
        }
    }
    // Counted only once the set exists, so a failed call needs no matching free.
    ++g_users;
    *set = g_shared;
    return 1;
}

void gfnFreeUIParamSetting() {
    std::lock_guard<std::mutex> hold(g_lock);
    // A surplus free is ignored; the count never drops below zero, which would make a later get
    // and free miss the zero that triggers deletion.
    if (g_users <= 0) return;
    if (--g_users == 0) {
        delete g_shared;
        // Cleared so that the next get sees no set and builds a new one.
        g_shared = nullptr;
    }
}

// Makes a private set outside the user count, or returns null when memory runs out. The caller
// owns it and releases it with gfnDeleteUIParamSetting.
IBurnUIParamSetting* gfnCreateUIParamSetting() { return new (std::nothrow) UIParamSet(); }

void gfnDeleteUIParamSetting(IBurnUIParamSetting* set) {
    UIParamSet* own = Own(set);
    // The shared set is left alone here because its life belongs to the user count. Null and
    // foreign sets fail the cast in Own and are ignored as well.
    if (own && own != g_shared) delete own;
}

// Each face function returns another base of the same object, or null for a null or foreign set.
// The address may differ from the one passed in, so the conversion must go through the cast. A
// face is not a new object: it dies with its set and must not be released separately.
IBurnContentGrpUIParam* gfnContentFace(IBurnUIParamSetting* set) { return Own(set); }
IBurnRecorderGrpUIParam* gfnRecorderFace(IBurnUIParamSetting* set) { return Own(set); }
IBurnRecorderAdvGrpUIParam* gfnRecorderAdvFace(IBurnUIParamSetting* set) { return Own(set); }
IBurnOutAdvGrpUIParam* gfnOutAdvFace(IBurnUIParamSetting* set) { return Own(set); }
IBurnPlusVRGrpUIParam* gfnPlusVRFace(IBurnUIParamSetting* set) { return Own(set); }
IBurnEjectGrpUIParam* gfnEjectFace(IBurnUIParamSetting* set) { return Own(set); }
