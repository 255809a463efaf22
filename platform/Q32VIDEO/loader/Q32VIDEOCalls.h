// The calls of Q32VIDEO.dll, each once: the DLL exports them by these names
// (the module definition is made from this list) and the loader that
// programs and host libraries link forwards to them.
//   Q32_CALL(return type, name, parameters, arguments, answer without the DLL)
//   Q32_VOID(name, parameters, arguments)
Q32_CALL(int, uVideoInit2, (void* pInitRecord), (pInitRecord), 0)
Q32_VOID(uVideoExit, (), ())
Q32_CALL(BOOL, uVideoIsStarted, (), (), FALSE)
Q32_CALL(BOOL, uVideoChangeTempDir, (LPCSTR lpszFolder), (lpszFolder), FALSE)
Q32_CALL(LPCSTR, uVideoGetTempDir, (), (), "")
Q32_CALL(int, uVideoGetFileInfo, (MEDIA_FILE_INFO* info), (info), 0)
Q32_VOID(uVideoFreeFileInfo, (MEDIA_FILE_INFO* info), (info))
Q32_CALL(int, uVideoGetFormatIndex, (DWORD kind), (kind), -1)
Q32_CALL(int, uVideoGetFileTags, (const char* path, MEDIA_FILE_TAGS* tags), (path, tags), 0)
Q32_CALL(int, uVideoReadAudioBegin, (MEDIA_FILE_INFO* info, DWORD reserved), (info, reserved), 0)
Q32_CALL(int, uVideoReadAudio, (MEDIA_FILE_INFO* info, DWORD start, DWORD count, void** data, DWORD reserved),
         (info, start, count, data, reserved), 0)
Q32_VOID(uVideoReadAudioEnd, (MEDIA_FILE_INFO* info, DWORD reserved), (info, reserved))
Q32_CALL(int, uVideoPlayBegin, (MEDIA_FILE_INFO* info, HWND hwndVideo, HWND hwndNotify), (info, hwndVideo, hwndNotify), 0)
Q32_CALL(int, uVideoPlayAction,
         (MEDIA_FILE_INFO* info, int action, DWORD_PTR p1, DWORD_PTR p2, DWORD_PTR p3, DWORD_PTR p4),
         (info, action, p1, p2, p3, p4), 0)
Q32_VOID(uVideoPlayEnd, (MEDIA_FILE_INFO* info, DWORD reserved), (info, reserved))
Q32_VOID(uVideoShowFileInfo, (MEDIA_FILE_INFO* info, HWND hwndParent), (info, hwndParent))
Q32_CALL(LPCSTR, uVideoGetLastError, (), (), "Q32VIDEO.dll is missing")
Q32_CALL(HVIDEOFILE, uVideoOpenFile, (LPCSTR path, VIDDATA* data), (path, data), nullptr)
Q32_VOID(uVideoCloseFile, (HVIDEOFILE file), (file))
Q32_CALL(int, uVideoGetLinkedFiles, (LPCSTR path, VIDEO_LINKED_FILE* files, int max), (path, files, max), 0)
Q32_CALL(HVIDEODEMUX, uVideoDemuxOpen, (LPCSTR path), (path), nullptr)
Q32_CALL(int, uVideoDemuxGetStreams, (HVIDEODEMUX demux, VIDEO_STREAM_DESC* streams, int max),
         (demux, streams, max), 0)
Q32_CALL(int, uVideoDemuxRead, (HVIDEODEMUX demux, VIDEO_PACKET* packet), (demux, packet), -1)
Q32_CALL(int, uVideoDemuxGetPictures, (HVIDEODEMUX demux, VIDEO_PICTURE_DESC* pictures, int max),
         (demux, pictures, max), 0)
Q32_VOID(uVideoDemuxRewind, (HVIDEODEMUX demux), (demux))
Q32_VOID(uVideoDemuxClose, (HVIDEODEMUX demux), (demux))
Q32_CALL(HVIDEOREAD, uVideoReadVideoBegin, (HVIDEOFILE file, const BITMAPINFOHEADER* format, DWORD mode),
         (file, format, mode), nullptr)
Q32_CALL(int, uVideoReadVideo, (HVIDEOREAD read, DWORD frame, BITMAPINFOHEADER** dib, BITMAPINFOHEADER** second),
         (read, frame, dib, second), 0)
Q32_VOID(uVideoReadVideoEnd, (HVIDEOREAD read), (read))
Q32_CALL(int, uVideoSetSettingsBufFromSaveData, (const SAVEDATA* saved, void* buffer, DWORD* size),
         (saved, buffer, size), 0)
Q32_CALL(int, uVideoSetSaveDataFileInfo, (SAVEDATA* saved, LPCSTR path), (saved, path), 0)
Q32_VOID(uVideoFreeSaveDataFileInfo, (SAVEDATA* saved), (saved))
Q32_CALL(int, uVideoGetSaveFileInfo, (MEDIA_SAVE_INFO* save), (save), 0)
Q32_CALL(int, uVideoEscape, (DWORD formatIndex, int function, void* parameters, MEDIA_SAVE_INFO* save, DWORD reserved),
         (formatIndex, function, parameters, save, reserved), 0)
Q32_CALL(int, uVideoSaveAudio, (HWND hwnd, MEDIA_SAVE_INFO* save, UVIDEO_SAVE_CALLBACK callback), (hwnd, save, callback), 0)
Q32_VOID(uVideoFreeSaveFileInfo, (MEDIA_SAVE_INFO* save), (save))
Q32_CALL(int, uVideoGetLastErrorCode, (), (), 0)
Q32_CALL(int, uVideoPreProcessFile, (MEDIA_FILE_INFO* info, UVIDEO_PREPROCESS_CALLBACK callback, void* context),
         (info, callback, context), 0)
Q32_CALL(BOOL, uVideoSetPreProcessFolder, (LPCSTR lpszFolder), (lpszFolder), FALSE)
