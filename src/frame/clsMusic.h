#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class MediaPipeline;

// The media player of the program: one pipeline per file, play, pause, stop, seek in seconds,
// rate, volume and balance. Every member goes on after any error and reports nothing; a read
// without a playable file gives 0. Lesson files whose first bytes are stored enciphered play
// directly: the header is deciphered in memory.
class clsMusic : public QObject {
    Q_OBJECT
public:
    explicit clsMusic(QObject *parent = nullptr);
    ~clsMusic() override;

    // The video source size in pixels; 0 without video.
    int Width() const;
    int Height() const;
    // The window that shows the video; set it before FileName.
    QWidget *Window() const { return mlngWindow; }
    void setWindow(QWidget *window) { mlngWindow = window; }

    // Reads back the name last given, whether or not the file could be played.
    QString FileName() const { return mstrFileName; }
    // Opens the file, paused at its start, with normal rate, full volume and the middle balance.
    void setFileName(const QString &name);

    // Starts or resumes; after playing to the end, starts again from the beginning.
    void Play();
    void Pause();
    // Stops; the position stays where it was.
    void StopPlaying();

    // Seconds; a write below 0 goes to 0, past the end to the end.
    double Position() const;
    void setPosition(double seconds);
    // 0 stopped, 1 playing, 2 paused. Playing on at the end (or at the stop position) counts as
    // playing until the owner stops it, as the owners' end-of-sentence check expects.
    int State() const;
    // Whether playback has reached the stop position or the end of the file: the end of the file
    // ends a sentence whose end mark lies past it.
    bool AtEnd() const;
    // The rate as a factor, never below 0.1.
    double Speed() const;
    void setSpeed(double rate);
    double Duration() const;
    // Hundredths of a decibel: -10000 (silent) to 0 (full).
    int Volume() const;
    void setVolume(int volume);
    // -10000 (left only) to 10000 (right only).
    int Balance() const;
    void setBalance(int balance);

    bool HasAudio() const { return mblnHasAudio; }
    bool HasVideo() const { return mblnHasVideo; }

    // Where playback stops by itself, in seconds (negative: at the end of the file). Takes effect
    // with the next Position write or Play, and stops to the sample, without polling: a sentence is
    // read with StopPlaying, StopPosition = end mark, Position = start mark, Play.
    double StopPosition() const;
    void setStopPosition(double seconds);

    // The pipeline under the player (measurements and tests look at what it has played).
    MediaPipeline &pipeline() { return *mobjPipeline; }

signals:
    // Playback has reached the stop position or the end of the file.
    void PlaybackEnded();

private:
    void setHasAudio(bool value) { mblnHasAudio = value; }
    void setHasVideo(bool value) { mblnHasVideo = value; }

    std::unique_ptr<MediaPipeline> mobjPipeline;
    // The widget that owns the video picture.
    QPointer<QWidget> mlngWindow;
    QString mstrFileName;
    bool mblnHasAudio = false;
    bool mblnHasVideo = false;
};
