#include "monitoring/camera/camerahandler.h"

#include <QCamera>
#include <QDir>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QSet>
#include <QtDebug>

#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect/face.hpp>

#include <iostream>
#include <mutex>

namespace {

// The camera needs a moment after switching on before its first frame is usable.
constexpr int cWarmUpMs = 690;

// Whether a model path fails for the first time in this run. The log is never rotated, so a
// model that cannot be used is reported once, not at every photo.
bool firstFailureOf(const QString& modelPath)
{
    static std::mutex mutex;
    static QSet<QString> reported;
    std::lock_guard lock(mutex);
    if (reported.contains(modelPath))
        return false;
    reported.insert(modelPath);
    return true;
}

} // namespace

QPixmap matToPixmap(const cv::Mat& mat)
{
    QImage::Format format = QImage::Format_Invalid;
    switch (mat.channels()) {
    case 3:
        format = QImage::Format_BGR888;
        break;
    case 1:
        format = QImage::Format_Grayscale8;
        break;
    case 4:
        format = QImage::Format_RGBA8888;
        break;
    default:
        return {};
    }
    if (mat.empty())
        return {};
    const QImage image(mat.data, mat.cols, mat.rows, qsizetype(mat.step), format);
    return QPixmap::fromImage(image.copy());
}

bool detectFace(const cv::Mat& image, const QString& modelPath)
{
    if (image.empty())
        return false;
    try {
        cv::Ptr<cv::FaceDetectorYN> detector = cv::FaceDetectorYN::create(
            modelPath.toStdString(), "", cv::Size(image.cols, image.rows), 0.9f, 0.3f, 5000, 0, 0);
        if (!detector)
            return false;
        detector->setInputSize(cv::Size(image.cols, image.rows));
        cv::Mat faces;
        detector->detect(image, faces);
        return faces.rows > 0;
    } catch (const cv::Exception& error) {
        // A missing or unsuitable model only costs the face mark, never the photo.
        if (firstFailureOf(modelPath))
            qDebug() << "Face detection unavailable:" << error.what();
        return false;
    }
}

CameraHandler::CameraHandler(const QString& camera, QObject* parent)
    : QObject(parent)
    , m_cameraName(camera)
    , m_captureTimer(this)
{
    m_captureTimer.setSingleShot(true);
    m_captureTimer.setInterval(cWarmUpMs);
    connect(&m_captureTimer, &QTimer::timeout, this, &CameraHandler::capturePhoto);
}

CameraHandler::~CameraHandler()
{
    closeCamera();
}

QString CameraHandler::modelPath()
{
    return QDir::currentPath() + QLatin1Char('/') + QStringLiteral(CORVANE_FACE_MODEL_FILE);
}

QStringList attachedCameraNames()
{
    QStringList names;
    for (const QCameraDevice& device : QMediaDevices::videoInputs())
        names.append(device.description());
    return names;
}

void CameraHandler::slt_get_list_cam()
{
    m_cameraList = attachedCameraNames();
}

void CameraHandler::openCamera()
{
    for (const QCameraDevice& device : QMediaDevices::videoInputs()) {
        if (device.description() != m_cameraName)
            continue;
        m_camera = std::make_unique<QCamera>(device);
        m_session = std::make_unique<QMediaCaptureSession>();
        m_session->setCamera(m_camera.get());
        m_device = device;
        m_imageCapture = std::make_unique<QImageCapture>();
        m_session->setImageCapture(m_imageCapture.get());
        connect(m_imageCapture.get(), &QImageCapture::imageCaptured, this,
                &CameraHandler::onImageCaptured);
        // A capture that fails must not leave the camera (and its light) on.
        connect(m_imageCapture.get(), &QImageCapture::errorOccurred, this,
                [this](int, QImageCapture::Error, const QString&) {
                    if (m_camera)
                        m_camera->setActive(false);
                });
        return;
    }
}

void CameraHandler::closeCamera()
{
    m_captureTimer.stop();
    if (m_imageCapture)
        m_imageCapture->disconnect(this);
    if (m_camera)
        m_camera->setActive(false);
    m_session.reset();
    m_imageCapture.reset();
    m_camera.reset();
}

void CameraHandler::run()
{
    slt_get_list_cam();
    if (m_cameraName.isEmpty())
        return;
    openCamera();
}

void CameraHandler::re_run(const QString& camera)
{
    m_cameraName = camera;
    slt_get_list_cam();
    if (m_cameraName.isEmpty())
        return;
    closeCamera();
    openCamera();
}

void CameraHandler::start_camera()
{
    if (!m_cameraList.contains(m_cameraName) || !m_camera)
        return;
    m_camera->setActive(true);
    m_captureTimer.start();
}

void CameraHandler::cancel()
{
    m_captureTimer.stop();
    if (m_camera)
        m_camera->setActive(false);
}

void CameraHandler::capturePhoto()
{
    if (m_camera && m_camera->isActive() && m_imageCapture) {
        m_imageCapture->capture();
        return;
    }
    qWarning() << "Camera not ready for capture!";
}

cv::Mat CameraHandler::QImageToCvMat(const QImage& image)
{
    if (image.isNull())
        return {};
    const QImage bgr = image.convertToFormat(QImage::Format_BGR888);
    const cv::Mat view(bgr.height(), bgr.width(), CV_8UC3, const_cast<uchar*>(bgr.constBits()),
                       size_t(bgr.bytesPerLine()));
    return view.clone();
}

void CameraHandler::onImageCaptured(int, const QImage& image)
{
    const QList<QSize> resolutions = m_device.photoResolutions();
    const QSize resolution = resolutions.isEmpty() ? image.size() : resolutions.constFirst();
    qDebug() << "Camera Resolution:" << resolution.width() << "x" << resolution.height();
    if (m_camera)
        m_camera->setActive(false);
    processImage(image);
}

void CameraHandler::processImage(const QImage& image)
{
    cv::Mat mat = QImageToCvMat(image);
    if (mat.empty())
        std::cerr << "Cannot read image: " << std::endl;
    const bool face = detectFace(mat, modelPath());
    if (!mat.empty()) {
        const std::string name = m_cameraName.toStdString();
        cv::putText(mat, name, cv::Point(0, 15), cv::FONT_HERSHEY_SIMPLEX, 0.5,
                    cv::Scalar(0, 0, 255), 1, 8, false);
        cv::putText(mat, name, cv::Point(0, 31), cv::FONT_HERSHEY_SIMPLEX, 0.5, cv::Scalar(0, 0, 0),
                    1, 8, false);
    }
    emit sig_photo_ready(matToPixmap(mat), face ? 1 : 0);
}
