#pragma once
// TraceLog: the logging server's class, its interfaces and their ids, for
// clients that create TXXLogCObj and log through it.
//
// A TXXLogCObj instance is a factory (ILogFactory); the logs it makes
// (ILogFile) write numbered, time-stamped lines to a file or hand them,
// piece by piece, to an ILogSink the client implements.

#include <windows.h>
#include <oaidl.h>

// Class TXXLogCObj (ProgID "TraceLog.TXXLogCObj.1").
inline constexpr CLSID CLSID_TXXLogCObj = {
    0x9885A107, 0x6FB9, 0x4D28, {0x88, 0x64, 0x8D, 0xB7, 0x34, 0x13, 0xB7, 0xE9}};
// Type library TRACELOGLib 1.0.
inline constexpr GUID LIBID_TRACELOGLib = {
    0x10B6B294, 0x243F, 0x4217, {0xB1, 0xA1, 0xE3, 0x08, 0x98, 0xAC, 0x2E, 0x2D}};
// Dual class interface of TXXLogCObj.
inline constexpr IID IID_ITXXLogCObj = {
    0xB95CA65C, 0x9F1A, 0x4ECB, {0x98, 0x3B, 0x70, 0x69, 0xB3, 0x69, 0x1E, 0xFD}};
// ILogFactory, answered under three ids with one operation table.
inline constexpr IID IID_ILogFactory = {
    0xED8DD9A4, 0x5B43, 0x4CE0, {0xA6, 0xCD, 0xB6, 0x83, 0xE9, 0x8C, 0x42, 0xE6}};
inline constexpr IID IID_ILogFactory2 = {
    0xEA5E06CD, 0xEECE, 0x46F4, {0xB0, 0x80, 0xE7, 0xBB, 0xCE, 0x50, 0x5C, 0x86}};
inline constexpr IID IID_ILogFactory3 = {
    0x79C4655C, 0xC7BE, 0x4286, {0x99, 0xC8, 0x8B, 0x03, 0x6A, 0xD9, 0x79, 0xF4}};
// ILogFile, answered under two ids with one operation table.
inline constexpr IID IID_ILogFile = {
    0x0FE1A7A7, 0xC076, 0x4A98, {0x86, 0x9B, 0xE8, 0x94, 0x68, 0x7B, 0xF1, 0xC5}};
inline constexpr IID IID_ILogFile2 = {
    0xC2684A96, 0x6A62, 0x4DA1, {0x9C, 0x2C, 0x3D, 0x9C, 0xCC, 0x3C, 0x72, 0x27}};

// The class interface: IDispatch only, served through the type library.
struct ITXXLogCObj : public IDispatch {};

// Output object of a sink log, implemented by the client.
struct ILogSink : public IUnknown {
    // The log starts over (a sink log opened without append).
    STDMETHOD(Reset)() = 0;
    // One piece of a record; lineEnd is 1 when the record ends with it.
    STDMETHOD(Output)(const char* text, int lineEnd) = 0;
    // Never called by the log.
    STDMETHOD(Reserved1)() = 0;
    STDMETHOD(Reserved2)() = 0;
    // The log is closed or destroyed; both arguments are 0.
    STDMETHOD(Finish)(int reserved1, int reserved2) = 0;
};

struct ILogFile : public IUnknown {
    // File log: closes the file; sink log: Finish(0, 0), keeps the sink.
    STDMETHOD(Close)() = 0;
    // One record: [number][stamp] tabs text and the line end.  indent is a
    // count of tabs; numbered and stamped ask for this record's number and
    // time stamp when the log writes them at all.
    STDMETHOD(WriteLine)(int indent, const char* text, BOOL numbered, BOOL stamped) = 0;
    // Formats text (at most 1023 characters) and writes it as WriteLine
    // does; always S_OK.
    STDMETHODV(Printf)(int indent, BOOL numbered, BOOL stamped, const char* format, ...) = 0;
    // Like WriteLine without the line end; a text ending in a line break
    // carries no number.
    STDMETHOD(Write)(int indent, const char* text, BOOL numbered, BOOL stamped) = 0;
    // The text as it stands, and the line end when lineEnd is set.
    STDMETHOD(WriteRaw)(const char* text, BOOL lineEnd) = 0;
};

struct ILogFactory : public IUnknown {
    // A file log on path, handed out as IID_ILogFile.  append keeps the
    // file's content; numbering and stamping switch line numbers and time
    // stamps on; banner starts the log with the Windows version.
    STDMETHOD(CreateFileLog)(ILogFile** log, const char* path, BOOL append, BOOL numbering,
                             BOOL stamping, BOOL banner) = 0;
    // The same, handed out as IID_ILogFile2.
    STDMETHOD(CreateFileLog2)(ILogFile** log, const char* path, BOOL append, BOOL numbering,
                              BOOL stamping, BOOL banner) = 0;
    // A log that sends its records to sink (Reset first unless append),
    // handed out as IID_ILogFile2.
    STDMETHOD(CreateSinkLog)(ILogFile** log, ILogSink* sink, BOOL append, BOOL numbering,
                             BOOL stamping, BOOL banner) = 0;
};
