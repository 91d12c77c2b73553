#pragma once

#include "monitoring/camerasource.h"

#include <QCameraDevice>
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QStringList>
#include <QTimer>

#include <opencv2/core.hpp>

#include <memory>

class QCamera;
class QImageCapture;
class QMediaCaptureSession;

QPixmap matToPixmap(const cv::Mat& mat);

// The names of the cameras attached now.
QStringList attachedCameraNames();

// Whether the face detector finds a face in a BGR image; false when the model cannot be
// loaded or run.
bool detectFace(const cv::Mat& image, const QString& modelPath);

// Takes a photo with the chosen camera, marks whether it shows a face and writes the camera's
// name on it.
class CameraHandler : public QObject, public CameraSource
{
    Q_OBJECT

public:
    explicit CameraHandler(const QString& camera, QObject* parent = nullptr);
    ~CameraHandler() override;

    cv::Mat QImageToCvMat(const QImage& image);

    void cancel() override;

    // Face detection and the name overlay of a captured image.
    void processImage(const QImage& image);

    static QString modelPath();

signals:
    void sig_photo_ready(const QPixmap& photo, int fc);

public slots:
    void run();
    void re_run(const QString& camera) override;
    void start_camera() override;
    void capturePhoto();
    void slt_get_list_cam();

private slots:
    void onImageCaptured(int id, const QImage& image);

private:
    void openCamera();
    void closeCamera();

    std::unique_ptr<QCamera> m_camera;
    std::unique_ptr<QMediaCaptureSession> m_session;
    std::unique_ptr<QImageCapture> m_imageCapture;
    QCameraDevice m_device;
    QString m_cameraName;
    QStringList m_cameraList;
    QTimer m_captureTimer;
};
