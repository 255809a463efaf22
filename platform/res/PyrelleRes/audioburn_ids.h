// Ids of the texts of the audio burn workers.
#pragma once

#define IDS_RECORDER_NOT_READY   61448
