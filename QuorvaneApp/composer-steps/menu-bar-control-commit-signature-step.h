#pragma once

#include "composer-steps/model/control-draft-model.h"

#include "control-model/quorvane-control-signature.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQmlIntegration>

#include <optional>

namespace quorvane {

/// The review step's signature pad around the draft's signature: whether ink is on the pad (also ink too little
/// to count), whether the draft holds a signature, and the clear generation that tells the drawing to wipe itself.
class MenuBarControlCommitSignatureStep final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the composer")
    Q_PROPERTY(bool isSigned READ isSigned NOTIFY signatureChanged FINAL)
    Q_PROPERTY(bool hasSignatureInk READ hasSignatureInk NOTIFY hasSignatureInkChanged FINAL)
    Q_PROPERTY(int clearGeneration READ clearGeneration NOTIFY clearGenerationChanged FINAL)
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY signatureChanged FINAL)
    /// The pad's edge: stronger once signed.
    Q_PROPERTY(double borderOpacity READ borderOpacity NOTIFY signatureChanged FINAL)
    Q_PROPERTY(double borderWidth READ borderWidth NOTIFY signatureChanged FINAL)
    Q_PROPERTY(QString accessibleHint READ accessibleHint CONSTANT FINAL)
    Q_PROPERTY(QString placeholder READ placeholder CONSTANT FINAL)
    Q_PROPERTY(QString note READ note CONSTANT FINAL)
    Q_PROPERTY(QString clearAccessibleName READ clearAccessibleName CONSTANT FINAL)
public:
    /// The pad's height on the review step, in points.
    static constexpr double padHeight = 172;
    /// Strokes holding this many points in all, or fewer, are ink but not yet a signature.
    static constexpr int largestUnsignedPointCount = 3;

    explicit MenuBarControlCommitSignatureStep(ControlDraftModel *draft, QObject *parent = nullptr);

    [[nodiscard]] std::optional<QuorvaneControlSignature> signature() const;
    /// The pad's output: none while the strokes are too few.
    void setSignature(const std::optional<QuorvaneControlSignature> &signature);
    [[nodiscard]] bool isSigned() const { return signature().has_value(); }
    [[nodiscard]] bool hasSignatureInk() const { return m_hasSignatureInk; }
    void setHasSignatureInk(bool hasInk);
    [[nodiscard]] int clearGeneration() const { return m_clearGeneration; }
    [[nodiscard]] QString accessibleName() const;
    [[nodiscard]] double borderOpacity() const { return isSigned() ? 0.42 : 0.12; }
    [[nodiscard]] double borderWidth() const { return isSigned() ? 1.4 : 1.0; }
    [[nodiscard]] static QString accessibleHint();
    [[nodiscard]] static QString placeholder();
    [[nodiscard]] static QString note();
    [[nodiscard]] static QString clearAccessibleName();

    /// The clear button: wipes the pad and the draft's signature.
    Q_INVOKABLE void clearSignature();

Q_SIGNALS:
    void signatureChanged();
    void hasSignatureInkChanged();
    void clearGenerationChanged();

private:
    QPointer<ControlDraftModel> m_draft;
    bool m_hasSignatureInk = false;
    int m_clearGeneration = 0;
};

} // namespace quorvane
