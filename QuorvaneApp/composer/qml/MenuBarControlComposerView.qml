import QtQuick
import Quorvane.UiKit
import Quorvane.Composer

// The composer page: the scrolling step area under the popup's chrome, with the header, the summary card, the
// step and, pinned below, the confirmations and the footer. It reports every outcome to the popup.
Item {
    id: root

    required property MenuBarControlComposerViewModel viewModel
    required property ViewTheme theme
    required property ViewClock clock
    required property PopupExternalInteractions interaction
    required property MenuBarSharePickerPresenter sharePresenter
    readonly property menuBarControlComposerLook look: theme.composer

    implicitWidth: MenuBarControlComposerStyles.pageWidth
    implicitHeight: MenuBarControlComposerStyles.pageHeight

    signal cancel
    signal discard
    signal deleteControl
    signal saved(string controlId)
    signal dirtyChange(bool isDirty)
    signal presentExplainer(int topic)
    signal openHardcoreSettings(ControlDraftModel draft)

    objectName: "controlComposer"
    focus: true
    Component.onCompleted: viewModel.appear()
    // Return and Escape reach the page from wherever the keyboard is, a name field included.
    Keys.onReturnPressed: viewModel.performPrimaryAction()
    Keys.onEnterPressed: viewModel.performPrimaryAction()
    Keys.onEscapePressed: viewModel.requestCancel()

    Connections {
        target: root.viewModel
        function onCancelRequested() { root.cancel() }
        function onDiscardRequested() { root.discard() }
        function onDeleteRequested() { root.deleteControl() }
        function onSavedControlId(controlId: string) { root.saved(controlId) }
        function onDirtyReported(isDirty: bool) { root.dirtyChange(isDirty) }
        function onExplainerRequested(topic: int) { root.presentExplainer(topic) }
        function onHardcoreSettingsRequested(draft: ControlDraftModel) { root.openHardcoreSettings(draft) }
    }

    MenuBarControlComposerLayout {
        anchors.fill: parent
        anchors.leftMargin: MenuBarControlComposerStyles.sidePadding
        anchors.rightMargin: MenuBarControlComposerStyles.sidePadding
        anchors.bottomMargin: MenuBarControlComposerStyles.bottomPadding
        theme: root.theme
        look: root.look
        step: root.viewModel.currentStep
        topContentInset: root.viewModel.topContentInset
        contentName: root.viewModel.headerTitle

        MenuBarControlComposerHeader {
            width: parent.width
            theme: root.theme
            clock: root.clock
            look: root.look
            viewModel: root.viewModel
        }
        MenuBarControlComposerSummaryCard {
            width: parent.width
            theme: root.theme
            look: root.look
            viewModel: root.viewModel
        }
        MenuBarControlComposerStepArea {
            width: parent.width
            theme: root.theme
            clock: root.clock
            look: root.look
            viewModel: root.viewModel
            interaction: root.interaction
            sharePresenter: root.sharePresenter
        }

        footer: MenuBarControlComposerFooterArea {
            theme: root.theme
            clock: root.clock
            look: root.look
            viewModel: root.viewModel
        }
    }
}
