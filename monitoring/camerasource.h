#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QtPlugin>

#include <functional>
#include <memory>

// The camera lives in a module of its own (Qt Multimedia and OpenCV), loaded only once a member
// uses photos or looks at the camera list: a tracker without photos never maps those libraries.
// Nothing of Qt's object model crosses the module's edge, only these plain interfaces.

// One chosen camera that takes a photo when asked.
class CameraSource
{
public:
    // The photo, and 1 when it shows a face; called in the thread the source was made in.
    using PhotoHandler = std::function<void(const QPixmap& photo, int face)>;

    virtual ~CameraSource() = default;

    // Chooses another camera; an empty or unknown name opens none.
    virtual void re_run(const QString& camera) = 0;
    // Switches the camera on; a photo follows once it has warmed up.
    virtual void start_camera() = 0;
    // Drops a photo that is on its way and switches the camera off.
    virtual void cancel() = 0;
};

class CameraProvider
{
public:
    virtual ~CameraProvider() = default;

    // The names of the cameras attached now.
    virtual QStringList cameraNames() const = 0;
    // A source for the named camera, already looking for it.
    virtual std::unique_ptr<CameraSource> createSource(const QString& camera,
                                                       CameraSource::PhotoHandler onPhoto) = 0;
};

#define CorvaneCameraProvider_iid "org.corvane.CameraProvider/1.0"
Q_DECLARE_INTERFACE(CameraProvider, CorvaneCameraProvider_iid)
