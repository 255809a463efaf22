#pragma once
// The burn option set of the burn-thread library (the authoring builders'
// IBurnUIParamSetting): one object with seven faces, each an abstract class
// whose operations sit in a fixed slot order.  Reserved slots stand for
// operations no caller uses; they do nothing.
//
// The burn manager's option set (include/burnmanager) bears the same name;
// both live in inline namespaces, so a source that includes both headers
// names this one burnthread_options::IBurnUIParamSetting.
//
// Text getters copy at most size - 1 characters and a NUL into the
// caller's buffer (the default size is the buffer the slot was made for);
// a null buffer or a size below 1 copies nothing.

#include <windows.h>

// Disc formats.
#ifndef BURNTHREAD_DISC_TAG_DEFINED
#define BURNTHREAD_DISC_TAG_DEFINED
enum _DISC_tag { DISC_DVD = 1, DISC_VCD = 2, DISC_SVCD = 4 };
#endif

inline namespace burnthread_options {

// The scope of the output types.
class IBurnOutGrpUIParam {
public:
    // 16, 17 Video CD; 32, 33 Super Video CD; 64, 65, 73 DVD-Video; 66, 68,
    // 72, 74, 75, 76 DVD+VR recording.
    enum OutPut_Video_type {
        OUT_VCD = 16, OUT_VCD_17 = 17, OUT_SVCD = 32, OUT_SVCD_33 = 33,
        OUT_DVD = 64, OUT_DVD_65 = 65, OUT_VR_66 = 66, OUT_VR_68 = 68, OUT_VR_72 = 72,
        OUT_DVD_73 = 73, OUT_VR_74 = 74, OUT_VR_75 = 75, OUT_VR_76 = 76
    };
};

// The +VR output types: the engine refuses to record them.
inline bool BurnIsPlusVROutput(int type) {
    return type == 66 || type == 68 || type == 72 || type == 74 || type == 75 || type == 76;
}

class IBurnUIParamSetting {
public:
    virtual void GetDiscLabel(char* buffer, int size = 260) = 0;
    virtual void SetDiscLabel(const char* text) = 0;
    virtual void SetRecordToDisc(BOOL on) = 0;
    virtual BOOL IsRecordToDisc() = 0;
    virtual BOOL IsBuildVOBFolder() = 0;
    virtual void SetBuildVOBFolder(BOOL on) = 0;
    virtual void GetVOBFolderPath(char* buffer, int size = 260) = 0;
    virtual void SetVOBFolderPath(const char* text) = 0;
    virtual BOOL IsBuildImage() = 0;
    virtual void SetBuildImage(BOOL on) = 0;
    virtual void GetImagePath(char* buffer, int size = 260) = 0;
    virtual void SetImagePath(const char* text) = 0;
    // A fourth output beside the DVD folder and the image: a copy of the
    // disc's files in a folder of the user's.
    virtual BOOL IsBuildOtherOutput() = 0;
    virtual void SetBuildOtherOutput(BOOL on) = 0;
    virtual void GetOtherOutputPath(char* buffer, int size = 260) = 0;
    virtual void SetOtherOutputPath(const char* text) = 0;
    virtual void Reserved_UI16() = 0;
    virtual void Reserved_UI17() = 0;
    virtual void SetDiscFormat(const _DISC_tag& format) = 0;
    virtual _DISC_tag GetDiscFormat() = 0;
    virtual void SetOutputType(const IBurnOutGrpUIParam::OutPut_Video_type& type) = 0;
    virtual IBurnOutGrpUIParam::OutPut_Video_type GetOutputType() = 0;
    virtual void GetTempVOBFolder(char* buffer, int size = 260) = 0;
    virtual void SetTempVOBFolder(const char* text) = 0;
    virtual void Reserved_UI24() = 0;
    // Takes every option of source (all seven faces); a null source or the
    // set itself changes nothing.
    virtual void Sync(IBurnUIParamSetting* source) = 0;
};

class IBurnContentGrpUIParam {
public:
    virtual void SetIncludeProjectFile(int on) = 0;
    virtual int GetIncludeProjectFile() = 0;
    virtual void SetIncludeRuntimePackage(int on) = 0;
    virtual int GetIncludeRuntimePackage() = 0;
    virtual void SetPersonalFolder(BOOL include, const char* path) = 0;
    // The path into buffer; answers the include flag.
    virtual BOOL GetPersonalFolder(char* buffer, int size = 520) = 0;
    virtual int GetArchiveSlideImages() = 0;
    virtual void SetArchiveSlideImages(int on) = 0;
    virtual int GetSvcdFolder() = 0;
    virtual void SetSvcdFolder(int value) = 0;
    virtual int GetEntryVcdTag() = 0;
    virtual void SetEntryVcdTag(int value) = 0;
};

class IBurnRecorderGrpUIParam {
public:
    virtual void SetSpeedValue(DWORD speed) = 0;
    virtual DWORD GetSpeedValue() = 0;
    virtual void SetSpeedText(const char* text) = 0;
    virtual void GetSpeedText(char* buffer, int size = 260) = 0;
    virtual int GetCopies() = 0;
    virtual void SetCopies(int copies) = 0;
    virtual int GetRecorderIndex() = 0;
    virtual void SetRecorderIndex(int index) = 0;
    virtual int GetSpeedIndex() = 0;
    virtual void SetSpeedIndex(int index) = 0;
};

class IBurnRecorderAdvGrpUIParam {
public:
    virtual void SetBurnProof(BOOL on) = 0;
    virtual BOOL IsBurnProof() = 0;
    virtual void SetFormatPlusRW(BOOL on) = 0;
    virtual BOOL IsFormatPlusRW() = 0;
    virtual void SetMakeAppendable(BOOL on) = 0;
    virtual BOOL IsMakeAppendable() = 0;
    virtual void SetWriteTest(BOOL on) = 0;
    virtual BOOL IsWriteTest() = 0;
    virtual void SetQuickEject(BOOL on) = 0;
    virtual BOOL IsQuickEject() = 0;
};

class IBurnOutAdvGrpUIParam {
public:
    virtual BOOL IsVCDCompliant() = 0;
    virtual void SetVCDCompliant(BOOL on) = 0;
    virtual void SetDoNotConvertCompliant(BOOL on) = 0;
    virtual BOOL IsDoNotConvertCompliant() = 0;
    virtual void SetAcceptMpegAudioNTSC(int on) = 0;
    virtual int GetAcceptMpegAudioNTSC() = 0;
    // 0 back to the menu, 1 the next title, 2 stop.
    virtual int GetAfterPlayType() = 0;
    virtual void SetAfterPlayType(int type) = 0;
    virtual int GetAutoRepeat() = 0;
    virtual void SetAutoRepeat(int on) = 0;
    virtual void SetDiscSpaceText(const char* text) = 0;
    virtual void GetDiscSpaceText(char* buffer, int size = 260) = 0;
    virtual void SetRequiredSpaceText(const char* text) = 0;
    virtual void GetRequiredSpaceText(char* buffer, int size = 260) = 0;
    virtual void SetAntiFlicker(int on) = 0;
    virtual int GetAntiFlicker() = 0;
    virtual void Reserved_OA16() = 0;
    virtual void Reserved_OA17() = 0;
    virtual void SetResampleQuality(int quality) = 0;
    virtual int GetResampleQuality() = 0;
    virtual void GetWorkingFolder(char* buffer, int size = 260) = 0;
    virtual void SetWorkingFolder(const char* text) = 0;
    virtual void SetAudioNormalize(int on) = 0;
    virtual int GetAudioNormalize() = 0;
    virtual void SetNormalizeFactor(double factor) = 0;
    virtual double GetNormalizeFactor() = 0;
    virtual void Reserved_OA28() = 0;
    virtual void Reserved_OA29() = 0;
    virtual void Reserved_OA30() = 0;
    virtual void Reserved_OA31() = 0;
    virtual void SetEnableXDisc(int on) = 0;
    virtual int GetEnableXDisc() = 0;
    virtual void SetSafeArea(long percent) = 0;
    virtual long GetSafeArea() = 0;
};

class IBurnPlusVRGrpUIParam {
public:
    virtual void SetDeckCompatible(BOOL on) = 0;
    virtual BOOL IsDeckCompatible() = 0;
};

class IBurnEjectGrpUIParam {
public:
    virtual void SetEjectAfterRecording(BOOL on) = 0;
    virtual BOOL IsEjectAfterRecording() = 0;
    virtual void SetEjectAfterErasing(BOOL on) = 0;
    virtual BOOL IsEjectAfterErasing() = 0;
};

// The object: IBurnUIParamSetting first, the other faces in the order
// above.  Cast between faces with static_cast through this class (or
// dynamic_cast).
class CBurnUIParamSet : public IBurnUIParamSetting,
                        public IBurnContentGrpUIParam,
                        public IBurnRecorderGrpUIParam,
                        public IBurnRecorderAdvGrpUIParam,
                        public IBurnOutAdvGrpUIParam,
                        public IBurnPlusVRGrpUIParam,
                        public IBurnEjectGrpUIParam {
public:
    virtual ~CBurnUIParamSet() {}
};

}  // namespace burnthread_options

// The shared option set of the process: the first call makes it, every
// call counts one more user and fills *set (nonzero on success, 0 for a
// null pointer).  Each successful call is matched by one
// gfnFreeUIParamSetting; the set is deleted when the last user frees it.
int gfnGetUIParamSetting(burnthread_options::IBurnUIParamSetting** set);
void gfnFreeUIParamSetting();
// A new option set of its own (defaults as the shared set's first ones),
// deleted by gfnDeleteUIParamSetting; Sync fills it from another.
burnthread_options::IBurnUIParamSetting* gfnCreateUIParamSetting();
void gfnDeleteUIParamSetting(burnthread_options::IBurnUIParamSetting* set);
// The other faces of a set made by this library (NULL for NULL).
burnthread_options::IBurnContentGrpUIParam* gfnContentFace(burnthread_options::IBurnUIParamSetting* set);
burnthread_options::IBurnRecorderGrpUIParam* gfnRecorderFace(burnthread_options::IBurnUIParamSetting* set);
burnthread_options::IBurnRecorderAdvGrpUIParam* gfnRecorderAdvFace(burnthread_options::IBurnUIParamSetting* set);
burnthread_options::IBurnOutAdvGrpUIParam* gfnOutAdvFace(burnthread_options::IBurnUIParamSetting* set);
burnthread_options::IBurnPlusVRGrpUIParam* gfnPlusVRFace(burnthread_options::IBurnUIParamSetting* set);
burnthread_options::IBurnEjectGrpUIParam* gfnEjectFace(burnthread_options::IBurnUIParamSetting* set);
