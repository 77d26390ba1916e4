#pragma once
#include "platform/GstHandles.h"

#include <QString>

// Records the learner's voice into a wave file: the desktop's capture device (autoaudiosrc), or a
// test tone where the machine has no capture device or TARVESSA_AUDIO_SOURCE=test asks for it.
// Used only from the window thread.
class VoiceRecorder {
public:
    VoiceRecorder();
    ~VoiceRecorder();
    VoiceRecorder(const VoiceRecorder &) = delete;
    VoiceRecorder &operator=(const VoiceRecorder &) = delete;

    // Starts a new recording into file (an old one there is replaced). False, with nothing
    // recording, when the file cannot be written or no source can be started.
    bool start(const QString &file);
    // Ends the recording and finishes the wave file; nothing happens when none runs.
    void stop();
    bool isRecording() const { return bool(m_pipeline); }
    // Milliseconds recorded so far (of the running recording) or in the last one.
    qint64 lengthMs() const;
    // True when the last start took the test tone in place of a capture device.
    bool usedTestSource() const { return m_testSource; }

private:
    bool startWith(const QString &file, bool testSource);

    GstElementPtr m_pipeline;
    qint64 m_lastLengthMs = 0;
    bool m_testSource = false;
};
