/*
 * Creates the server's factory through COM and implements the sink that notes what a log does to
 * it. Each sink method appends one string to calls, and text() later takes the Output entries
 * apart again to rebuild the written text. The format that Output writes and the one text() reads
 * must therefore change together.
 */
#include "LogClient.h"

namespace tracelog_test {

HRESULT createFactory(Ref<ILogFactory>& factory, REFIID iid) {
    return CoCreateInstance(CLSID_TXXLogCObj, nullptr, CLSCTX_INPROC_SERVER, iid,
                            factory.outVoid());
}

STDMETHODIMP RecordingSink::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (!IsEqualIID(iid, IID_IUnknown)) return E_NOINTERFACE;
    *object = this;
    AddRef();
    return S_OK;
}

STDMETHODIMP RecordingSink::Reset() {
    calls.push_back("Reset");
    return S_OK;
}

STDMETHODIMP RecordingSink::Output(const char* text, int lineEnd) {
    calls.push_back("Output(" + std::string(text) + "|" + std::to_string(lineEnd) + ")");
    return outputResult;
}

STDMETHODIMP RecordingSink::Reserved1() {
    calls.push_back("Reserved");
    return S_OK;
}

STDMETHODIMP RecordingSink::Reserved2() {
    calls.push_back("Reserved");
    return S_OK;
}

STDMETHODIMP RecordingSink::Finish(int a, int b) {
    calls.push_back("Finish(" + std::to_string(a) + "," + std::to_string(b) + ")");
    return S_OK;
}

std::string RecordingSink::text() const {
    std::string all;
    for (const std::string& call : calls) {
        if (call.compare(0, 7, "Output(") != 0) continue;
        // Searches from the end because the text may hold bars itself: "Output(a|b|1)" yields
        // "a|b" and the flag 1.
        size_t bar = call.rfind('|');
        all += call.substr(7, bar - 7);
        if (call[bar + 1] == '1') all += "\r\n";
    }
    return all;
}

}  // namespace tracelog_test
