// Names of the accessibility vocabulary (the attribute, action, notification,
// role and subrole names screen readers use), as wxString constants for
// code that compares attribute names. Each is "AX" and the name without its
// kind suffix, but for seven historical spellings. Every unit that includes
// this header has its own copies.
#pragma once

#include <wx/string.h>

// The number of names below, in declaration order.
enum { ZQWX_NS_ACCESSIBILITY_NAME_COUNT = 307 };

static const wxString zqwxNSAccessibilityException = "NSAccessibilityException";
static const wxString zqwxNSAccessibilityErrorCodeExceptionInfo = "NSAccessibilityErrorCodeExceptionInfo";
static const wxString zqwxNSAccessibilityRoleAttribute = "AXRole";
static const wxString zqwxNSAccessibilityRoleDescriptionAttribute = "AXRoleDescription";
static const wxString zqwxNSAccessibilitySubroleAttribute = "AXSubrole";
static const wxString zqwxNSAccessibilityHelpAttribute = "AXHelp";
static const wxString zqwxNSAccessibilityValueAttribute = "AXValue";
static const wxString zqwxNSAccessibilityMinValueAttribute = "AXMinValue";
static const wxString zqwxNSAccessibilityMaxValueAttribute = "AXMaxValue";
static const wxString zqwxNSAccessibilityEnabledAttribute = "AXEnabled";
static const wxString zqwxNSAccessibilityFocusedAttribute = "AXFocused";
static const wxString zqwxNSAccessibilityParentAttribute = "AXParent";
static const wxString zqwxNSAccessibilityChildrenAttribute = "AXChildren";
static const wxString zqwxNSAccessibilityWindowAttribute = "AXWindow";
static const wxString zqwxNSAccessibilityTopLevelUIElementAttribute = "AXTopLevelUIElement";
static const wxString zqwxNSAccessibilitySelectedChildrenAttribute = "AXSelectedChildren";
static const wxString zqwxNSAccessibilityVisibleChildrenAttribute = "AXVisibleChildren";
static const wxString zqwxNSAccessibilityPositionAttribute = "AXPosition";
static const wxString zqwxNSAccessibilitySizeAttribute = "AXSize";
static const wxString zqwxNSAccessibilityContentsAttribute = "AXContents";
static const wxString zqwxNSAccessibilityTitleAttribute = "AXTitle";
static const wxString zqwxNSAccessibilityDescriptionAttribute = "AXDescription";
static const wxString zqwxNSAccessibilityShownMenuAttribute = "AXShownMenuUIElement";
static const wxString zqwxNSAccessibilityValueDescriptionAttribute = "AXValueDescription";
static const wxString zqwxNSAccessibilitySharedFocusElementsAttribute = "AXSharedFocusElements";
static const wxString zqwxNSAccessibilityPreviousContentsAttribute = "AXPreviousContents";
static const wxString zqwxNSAccessibilityNextContentsAttribute = "AXNextContents";
static const wxString zqwxNSAccessibilityHeaderAttribute = "AXHeader";
static const wxString zqwxNSAccessibilityEditedAttribute = "AXEdited";
static const wxString zqwxNSAccessibilityTabsAttribute = "AXTabs";
static const wxString zqwxNSAccessibilityHorizontalScrollBarAttribute = "AXHorizontalScrollBar";
static const wxString zqwxNSAccessibilityVerticalScrollBarAttribute = "AXVerticalScrollBar";
static const wxString zqwxNSAccessibilityOverflowButtonAttribute = "AXOverflowButton";
static const wxString zqwxNSAccessibilityIncrementButtonAttribute = "AXIncrementButton";
static const wxString zqwxNSAccessibilityDecrementButtonAttribute = "AXDecrementButton";
static const wxString zqwxNSAccessibilityFilenameAttribute = "AXFilename";
static const wxString zqwxNSAccessibilityExpandedAttribute = "AXExpanded";
static const wxString zqwxNSAccessibilitySelectedAttribute = "AXSelected";
static const wxString zqwxNSAccessibilitySplittersAttribute = "AXSplitters";
static const wxString zqwxNSAccessibilityDocumentAttribute = "AXDocument";
static const wxString zqwxNSAccessibilityActivationPointAttribute = "AXActivationPoint";
static const wxString zqwxNSAccessibilityURLAttribute = "AXURL";
static const wxString zqwxNSAccessibilityIndexAttribute = "AXIndex";
static const wxString zqwxNSAccessibilityRowCountAttribute = "AXRowCount";
static const wxString zqwxNSAccessibilityColumnCountAttribute = "AXColumnCount";
static const wxString zqwxNSAccessibilityOrderedByRowAttribute = "AXOrderedByRow";
static const wxString zqwxNSAccessibilityWarningValueAttribute = "AXWarningValue";
static const wxString zqwxNSAccessibilityCriticalValueAttribute = "AXCriticalValue";
static const wxString zqwxNSAccessibilityPlaceholderValueAttribute = "AXPlaceholderValue";
static const wxString zqwxNSAccessibilityContainsProtectedContentAttribute = "AXContainsProtectedContent";
static const wxString zqwxNSAccessibilityAlternateUIVisibleAttribute = "AXAlternateUIVisible";
static const wxString zqwxNSAccessibilityTitleUIElementAttribute = "AXTitleUIElement";
static const wxString zqwxNSAccessibilityServesAsTitleForUIElementsAttribute = "AXServesAsTitleForUIElements";
static const wxString zqwxNSAccessibilityLinkedUIElementsAttribute = "AXLinkedUIElements";
static const wxString zqwxNSAccessibilitySelectedTextAttribute = "AXSelectedText";
static const wxString zqwxNSAccessibilitySelectedTextRangeAttribute = "AXSelectedTextRange";
static const wxString zqwxNSAccessibilityNumberOfCharactersAttribute = "AXNumberOfCharacters";
static const wxString zqwxNSAccessibilityVisibleCharacterRangeAttribute = "AXVisibleCharacterRange";
static const wxString zqwxNSAccessibilitySharedTextUIElementsAttribute = "AXSharedTextUIElements";
static const wxString zqwxNSAccessibilitySharedCharacterRangeAttribute = "AXSharedCharacterRange";
static const wxString zqwxNSAccessibilityInsertionPointLineNumberAttribute = "AXInsertionPointLineNumber";
static const wxString zqwxNSAccessibilitySelectedTextRangesAttribute = "AXSelectedTextRanges";
static const wxString zqwxNSAccessibilityLineForIndexParameterizedAttribute = "AXLineForIndex";
static const wxString zqwxNSAccessibilityRangeForLineParameterizedAttribute = "AXRangeForLine";
static const wxString zqwxNSAccessibilityStringForRangeParameterizedAttribute = "AXStringForRange";
static const wxString zqwxNSAccessibilityRangeForPositionParameterizedAttribute = "AXRangeForPosition";
static const wxString zqwxNSAccessibilityRangeForIndexParameterizedAttribute = "AXRangeForIndex";
static const wxString zqwxNSAccessibilityBoundsForRangeParameterizedAttribute = "AXBoundsForRange";
static const wxString zqwxNSAccessibilityRTFForRangeParameterizedAttribute = "AXRTFForRange";
static const wxString zqwxNSAccessibilityStyleRangeForIndexParameterizedAttribute = "AXStyleRangeForIndex";
static const wxString zqwxNSAccessibilityAttributedStringForRangeParameterizedAttribute = "AXAttributedStringForRange";
static const wxString zqwxNSAccessibilityFontTextAttribute = "AXFont";
static const wxString zqwxNSAccessibilityForegroundColorTextAttribute = "AXForegroundColor";
static const wxString zqwxNSAccessibilityBackgroundColorTextAttribute = "AXBackgroundColor";
static const wxString zqwxNSAccessibilityUnderlineColorTextAttribute = "AXUnderlineColor";
static const wxString zqwxNSAccessibilityStrikethroughColorTextAttribute = "AXStrikethroughColor";
static const wxString zqwxNSAccessibilityUnderlineTextAttribute = "AXUnderline";
static const wxString zqwxNSAccessibilitySuperscriptTextAttribute = "AXSuperscript";
static const wxString zqwxNSAccessibilityStrikethroughTextAttribute = "AXStrikethrough";
static const wxString zqwxNSAccessibilityShadowTextAttribute = "AXShadow";
static const wxString zqwxNSAccessibilityAttachmentTextAttribute = "AXAttachment";
static const wxString zqwxNSAccessibilityLinkTextAttribute = "AXLink";
static const wxString zqwxNSAccessibilityAutocorrectedTextAttribute = "AXAutocorrected";
static const wxString zqwxNSAccessibilityListItemPrefixTextAttribute = "AXListItemPrefix";
static const wxString zqwxNSAccessibilityListItemIndexTextAttribute = "AXListItemIndex";
static const wxString zqwxNSAccessibilityListItemLevelTextAttribute = "AXListItemLevel";
static const wxString zqwxNSAccessibilityMisspelledTextAttribute = "AXMisspelled";
static const wxString zqwxNSAccessibilityMarkedMisspelledTextAttribute = "AXMarkedMisspelled";
static const wxString zqwxNSAccessibilityFontNameKey = "AXFontName";
static const wxString zqwxNSAccessibilityFontFamilyKey = "AXFontFamily";
static const wxString zqwxNSAccessibilityVisibleNameKey = "AXVisibleName";
static const wxString zqwxNSAccessibilityFontSizeKey = "AXFontSize";
static const wxString zqwxNSAccessibilityMainAttribute = "AXMain";
static const wxString zqwxNSAccessibilityMinimizedAttribute = "AXMinimized";
static const wxString zqwxNSAccessibilityCloseButtonAttribute = "AXCloseButton";
static const wxString zqwxNSAccessibilityZoomButtonAttribute = "AXZoomButton";
static const wxString zqwxNSAccessibilityMinimizeButtonAttribute = "AXMinimizeButton";
static const wxString zqwxNSAccessibilityToolbarButtonAttribute = "AXToolbarButton";
static const wxString zqwxNSAccessibilityProxyAttribute = "AXProxy";
static const wxString zqwxNSAccessibilityGrowAreaAttribute = "AXGrowArea";
static const wxString zqwxNSAccessibilityModalAttribute = "AXModal";
static const wxString zqwxNSAccessibilityDefaultButtonAttribute = "AXDefaultButton";
static const wxString zqwxNSAccessibilityCancelButtonAttribute = "AXCancelButton";
static const wxString zqwxNSAccessibilityFullScreenButtonAttribute = "AXFullScreenButton";
static const wxString zqwxNSAccessibilityMenuBarAttribute = "AXMenuBar";
static const wxString zqwxNSAccessibilityWindowsAttribute = "AXWindows";
static const wxString zqwxNSAccessibilityFrontmostAttribute = "AXFrontmost";
static const wxString zqwxNSAccessibilityHiddenAttribute = "AXHidden";
static const wxString zqwxNSAccessibilityMainWindowAttribute = "AXMainWindow";
static const wxString zqwxNSAccessibilityFocusedWindowAttribute = "AXFocusedWindow";
static const wxString zqwxNSAccessibilityFocusedUIElementAttribute = "AXFocusedUIElement";
static const wxString zqwxNSAccessibilityExtrasMenuBarAttribute = "AXExtrasMenuBar";
static const wxString zqwxNSAccessibilityOrientationAttribute = "AXOrientation";
static const wxString zqwxNSAccessibilityVerticalOrientationValue = "AXVerticalOrientation";
static const wxString zqwxNSAccessibilityHorizontalOrientationValue = "AXHorizontalOrientation";
static const wxString zqwxNSAccessibilityUnknownOrientationValue = "AXUnknownOrientation";
static const wxString zqwxNSAccessibilityColumnTitlesAttribute = "AXColumnTitles";
static const wxString zqwxNSAccessibilitySearchButtonAttribute = "AXSearchButton";
static const wxString zqwxNSAccessibilitySearchMenuAttribute = "AXSearchMenu";
static const wxString zqwxNSAccessibilityClearButtonAttribute = "AXClearButton";
static const wxString zqwxNSAccessibilityRowsAttribute = "AXRows";
static const wxString zqwxNSAccessibilityVisibleRowsAttribute = "AXVisibleRows";
static const wxString zqwxNSAccessibilitySelectedRowsAttribute = "AXSelectedRows";
static const wxString zqwxNSAccessibilityColumnsAttribute = "AXColumns";
static const wxString zqwxNSAccessibilityVisibleColumnsAttribute = "AXVisibleColumns";
static const wxString zqwxNSAccessibilitySelectedColumnsAttribute = "AXSelectedColumns";
static const wxString zqwxNSAccessibilitySortDirectionAttribute = "AXSortDirection";
static const wxString zqwxNSAccessibilitySelectedCellsAttribute = "AXSelectedCells";
static const wxString zqwxNSAccessibilityVisibleCellsAttribute = "AXVisibleCells";
static const wxString zqwxNSAccessibilityRowHeaderUIElementsAttribute = "AXRowHeaderUIElements";
static const wxString zqwxNSAccessibilityColumnHeaderUIElementsAttribute = "AXColumnHeaderUIElements";
static const wxString zqwxNSAccessibilityCellForColumnAndRowParameterizedAttribute = "AXCellForColumnAndRow";
static const wxString zqwxNSAccessibilityRowIndexRangeAttribute = "AXRowIndexRange";
static const wxString zqwxNSAccessibilityColumnIndexRangeAttribute = "AXColumnIndexRange";
static const wxString zqwxNSAccessibilityHorizontalUnitsAttribute = "AXHorizontalUnits";
static const wxString zqwxNSAccessibilityVerticalUnitsAttribute = "AXVerticalUnits";
static const wxString zqwxNSAccessibilityHorizontalUnitDescriptionAttribute = "AXHorizontalUnitDescription";
static const wxString zqwxNSAccessibilityVerticalUnitDescriptionAttribute = "AXVerticalUnitDescription";
static const wxString zqwxNSAccessibilityLayoutPointForScreenPointParameterizedAttribute = "AXLayoutPointForScreenPoint";
static const wxString zqwxNSAccessibilityLayoutSizeForScreenSizeParameterizedAttribute = "AXLayoutSizeForScreenSize";
static const wxString zqwxNSAccessibilityScreenPointForLayoutPointParameterizedAttribute = "AXScreenPointForLayoutPoint";
static const wxString zqwxNSAccessibilityScreenSizeForLayoutSizeParameterizedAttribute = "AXScreenSizeForLayoutSize";
static const wxString zqwxNSAccessibilityHandlesAttribute = "AXHandles";
static const wxString zqwxNSAccessibilityAscendingSortDirectionValue = "AXAscendingSortDirection";
static const wxString zqwxNSAccessibilityDescendingSortDirectionValue = "AXDescendingSortDirection";
static const wxString zqwxNSAccessibilityUnknownSortDirectionValue = "AXUnknownSortDirection";
static const wxString zqwxNSAccessibilityDisclosingAttribute = "AXDisclosing";
static const wxString zqwxNSAccessibilityDisclosedRowsAttribute = "AXDisclosedRows";
static const wxString zqwxNSAccessibilityDisclosedByRowAttribute = "AXDisclosedByRow";
static const wxString zqwxNSAccessibilityDisclosureLevelAttribute = "AXDisclosureLevel";
static const wxString zqwxNSAccessibilityAllowedValuesAttribute = "AXAllowedValues";
static const wxString zqwxNSAccessibilityLabelUIElementsAttribute = "AXLabelUIElements";
static const wxString zqwxNSAccessibilityLabelValueAttribute = "AXLabelValue";
static const wxString zqwxNSAccessibilityMatteHoleAttribute = "AXMatteHole";
static const wxString zqwxNSAccessibilityMatteContentUIElementAttribute = "AXMatteContentUIElement";
static const wxString zqwxNSAccessibilityMarkerUIElementsAttribute = "AXMarkerUIElements";
static const wxString zqwxNSAccessibilityMarkerValuesAttribute = "AXMarkerValues";
static const wxString zqwxNSAccessibilityMarkerGroupUIElementAttribute = "AXMarkerGroupUIElement";
static const wxString zqwxNSAccessibilityUnitsAttribute = "AXUnits";
static const wxString zqwxNSAccessibilityUnitDescriptionAttribute = "AXUnitDescription";
static const wxString zqwxNSAccessibilityMarkerTypeAttribute = "AXMarkerType";
static const wxString zqwxNSAccessibilityMarkerTypeDescriptionAttribute = "AXMarkerTypeDescription";
static const wxString zqwxNSAccessibilityIdentifierAttribute = "AXIdentifier";
static const wxString zqwxNSAccessibilityLeftTabStopMarkerTypeValue = "AXLeftTabStopMarkerType";
static const wxString zqwxNSAccessibilityRightTabStopMarkerTypeValue = "AXRightTabStopMarkerType";
static const wxString zqwxNSAccessibilityCenterTabStopMarkerTypeValue = "AXCenterTabStopMarkerType";
static const wxString zqwxNSAccessibilityDecimalTabStopMarkerTypeValue = "AXDecimalTabStopMarkerType";
static const wxString zqwxNSAccessibilityHeadIndentMarkerTypeValue = "AXHeadIndentMarkerType";
static const wxString zqwxNSAccessibilityTailIndentMarkerTypeValue = "AXTailIndentMarkerType";
static const wxString zqwxNSAccessibilityFirstLineIndentMarkerTypeValue = "AXFirstLineIndentMarkerType";
static const wxString zqwxNSAccessibilityUnknownMarkerTypeValue = "AXUnknownMarkerType";
static const wxString zqwxNSAccessibilityInchesUnitValue = "AXInchesUnit";
static const wxString zqwxNSAccessibilityCentimetersUnitValue = "AXCentimentersUnit";
static const wxString zqwxNSAccessibilityPointsUnitValue = "AXPointsUnit";
static const wxString zqwxNSAccessibilityPicasUnitValue = "AXPicasUnit";
static const wxString zqwxNSAccessibilityUnknownUnitValue = "AXUnknownUnit";
static const wxString zqwxNSAccessibilityPressAction = "AXPress";
static const wxString zqwxNSAccessibilityIncrementAction = "AXIncrement";
static const wxString zqwxNSAccessibilityDecrementAction = "AXDecrement";
static const wxString zqwxNSAccessibilityConfirmAction = "AXConfirm";
static const wxString zqwxNSAccessibilityPickAction = "AXPick";
static const wxString zqwxNSAccessibilityCancelAction = "AXCancel";
static const wxString zqwxNSAccessibilityRaiseAction = "AXRaise";
static const wxString zqwxNSAccessibilityShowMenuAction = "AXShowMenu";
static const wxString zqwxNSAccessibilityDeleteAction = "AXDelete";
static const wxString zqwxNSAccessibilityShowAlternateUIAction = "AXShowAlternateUI";
static const wxString zqwxNSAccessibilityShowDefaultUIAction = "AXShowDefaultUI";
static const wxString zqwxNSAccessibilityMainWindowChangedNotification = "AXMainWindowChanged";
static const wxString zqwxNSAccessibilityFocusedWindowChangedNotification = "AXFocusedWindowChanged";
static const wxString zqwxNSAccessibilityFocusedUIElementChangedNotification = "AXFocusedUIElementChanged";
static const wxString zqwxNSAccessibilityApplicationActivatedNotification = "AXApplicationActivated";
static const wxString zqwxNSAccessibilityApplicationDeactivatedNotification = "AXApplicationDeactivated";
static const wxString zqwxNSAccessibilityApplicationHiddenNotification = "AXApplicationHidden";
static const wxString zqwxNSAccessibilityApplicationShownNotification = "AXApplicationShown";
static const wxString zqwxNSAccessibilityWindowCreatedNotification = "AXWindowCreated";
static const wxString zqwxNSAccessibilityWindowMovedNotification = "AXWindowMoved";
static const wxString zqwxNSAccessibilityWindowResizedNotification = "AXWindowResized";
static const wxString zqwxNSAccessibilityWindowMiniaturizedNotification = "AXWindowMiniaturized";
static const wxString zqwxNSAccessibilityWindowDeminiaturizedNotification = "AXWindowDeminiaturized";
static const wxString zqwxNSAccessibilityDrawerCreatedNotification = "AXDrawerCreated";
static const wxString zqwxNSAccessibilitySheetCreatedNotification = "AXSheetCreated";
static const wxString zqwxNSAccessibilityUIElementDestroyedNotification = "AXUIElementDestroyed";
static const wxString zqwxNSAccessibilityValueChangedNotification = "AXValueChanged";
static const wxString zqwxNSAccessibilityTitleChangedNotification = "AXTitleChanged";
static const wxString zqwxNSAccessibilityResizedNotification = "AXResized";
static const wxString zqwxNSAccessibilityMovedNotification = "AXMoved";
static const wxString zqwxNSAccessibilityCreatedNotification = "AXCreated";
static const wxString zqwxNSAccessibilityLayoutChangedNotification = "AXLayoutChanged";
static const wxString zqwxNSAccessibilityHelpTagCreatedNotification = "AXHelpTagCreated";
static const wxString zqwxNSAccessibilitySelectedTextChangedNotification = "AXSelectedTextChanged";
static const wxString zqwxNSAccessibilityRowCountChangedNotification = "AXRowCountChanged";
static const wxString zqwxNSAccessibilitySelectedChildrenChangedNotification = "AXSelectedChildrenChanged";
static const wxString zqwxNSAccessibilitySelectedRowsChangedNotification = "AXSelectedRowsChanged";
static const wxString zqwxNSAccessibilitySelectedColumnsChangedNotification = "AXSelectedColumnsChanged";
static const wxString zqwxNSAccessibilityRowExpandedNotification = "AXRowExpanded";
static const wxString zqwxNSAccessibilityRowCollapsedNotification = "AXRowCollapsed";
static const wxString zqwxNSAccessibilitySelectedCellsChangedNotification = "AXSelectedCellsChanged";
static const wxString zqwxNSAccessibilityUnitsChangedNotification = "AXUnitsChanged";
static const wxString zqwxNSAccessibilitySelectedChildrenMovedNotification = "AXSelectedChildrenMoved";
static const wxString zqwxNSAccessibilityAnnouncementRequestedNotification = "AXAnnouncementRequested";
static const wxString zqwxNSAccessibilityUnknownRole = "AXUnknown";
static const wxString zqwxNSAccessibilityButtonRole = "AXButton";
static const wxString zqwxNSAccessibilityRadioButtonRole = "AXRadioButton";
static const wxString zqwxNSAccessibilityCheckBoxRole = "AXCheckBox";
static const wxString zqwxNSAccessibilitySliderRole = "AXSlider";
static const wxString zqwxNSAccessibilityTabGroupRole = "AXTabGroup";
static const wxString zqwxNSAccessibilityTextFieldRole = "AXTextField";
static const wxString zqwxNSAccessibilityStaticTextRole = "AXStaticText";
static const wxString zqwxNSAccessibilityTextAreaRole = "AXTextArea";
static const wxString zqwxNSAccessibilityScrollAreaRole = "AXScrollArea";
static const wxString zqwxNSAccessibilityPopUpButtonRole = "AXPopUpButton";
static const wxString zqwxNSAccessibilityMenuButtonRole = "AXMenuButton";
static const wxString zqwxNSAccessibilityTableRole = "AXTable";
static const wxString zqwxNSAccessibilityApplicationRole = "AXApplication";
static const wxString zqwxNSAccessibilityGroupRole = "AXGroup";
static const wxString zqwxNSAccessibilityRadioGroupRole = "AXRadioGroup";
static const wxString zqwxNSAccessibilityListRole = "AXList";
static const wxString zqwxNSAccessibilityScrollBarRole = "AXScrollBar";
static const wxString zqwxNSAccessibilityValueIndicatorRole = "AXValueIndicator";
static const wxString zqwxNSAccessibilityImageRole = "AXImage";
static const wxString zqwxNSAccessibilityMenuBarRole = "AXMenuBar";
static const wxString zqwxNSAccessibilityMenuRole = "AXMenu";
static const wxString zqwxNSAccessibilityMenuItemRole = "AXMenuItem";
static const wxString zqwxNSAccessibilityColumnRole = "AXColumn";
static const wxString zqwxNSAccessibilityRowRole = "AXRow";
static const wxString zqwxNSAccessibilityToolbarRole = "AXToolbar";
static const wxString zqwxNSAccessibilityBusyIndicatorRole = "AXBusyIndicator";
static const wxString zqwxNSAccessibilityProgressIndicatorRole = "AXProgressIndicator";
static const wxString zqwxNSAccessibilityWindowRole = "AXWindow";
static const wxString zqwxNSAccessibilityDrawerRole = "AXDrawer";
static const wxString zqwxNSAccessibilitySystemWideRole = "AXSystemWide";
static const wxString zqwxNSAccessibilityOutlineRole = "AXOutline";
static const wxString zqwxNSAccessibilityIncrementorRole = "AXIncrementor";
static const wxString zqwxNSAccessibilityBrowserRole = "AXBrowser";
static const wxString zqwxNSAccessibilityComboBoxRole = "AXComboBox";
static const wxString zqwxNSAccessibilitySplitGroupRole = "AXSplitGroup";
static const wxString zqwxNSAccessibilitySplitterRole = "AXSplitter";
static const wxString zqwxNSAccessibilityColorWellRole = "AXColorWell";
static const wxString zqwxNSAccessibilityGrowAreaRole = "AXGrowArea";
static const wxString zqwxNSAccessibilitySheetRole = "AXSheet";
static const wxString zqwxNSAccessibilityHelpTagRole = "AXHelpTag";
static const wxString zqwxNSAccessibilityMatteRole = "AXMatte";
static const wxString zqwxNSAccessibilityRulerRole = "AXRuler";
static const wxString zqwxNSAccessibilityRulerMarkerRole = "AXRulerMarker";
static const wxString zqwxNSAccessibilityLinkRole = "AXLink";
static const wxString zqwxNSAccessibilityDisclosureTriangleRole = "AXDisclosureTriangle";
static const wxString zqwxNSAccessibilityGridRole = "AXGrid";
static const wxString zqwxNSAccessibilityRelevanceIndicatorRole = "AXRelevanceIndicator";
static const wxString zqwxNSAccessibilityLevelIndicatorRole = "AXLevelIndicator";
static const wxString zqwxNSAccessibilityCellRole = "AXCell";
static const wxString zqwxNSAccessibilityPopoverRole = "AXPopover";
static const wxString zqwxNSAccessibilityLayoutAreaRole = "AXLayoutArea";
static const wxString zqwxNSAccessibilityLayoutItemRole = "AXLayoutItem";
static const wxString zqwxNSAccessibilityHandleRole = "AXHandle";
static const wxString zqwxNSAccessibilityUnknownSubrole = "AXUnknown";
static const wxString zqwxNSAccessibilityCloseButtonSubrole = "AXCloseButton";
static const wxString zqwxNSAccessibilityZoomButtonSubrole = "AXZoomButton";
static const wxString zqwxNSAccessibilityMinimizeButtonSubrole = "AXMinimizeButton";
static const wxString zqwxNSAccessibilityToolbarButtonSubrole = "AXToolbarButton";
static const wxString zqwxNSAccessibilityTableRowSubrole = "AXTableRow";
static const wxString zqwxNSAccessibilityOutlineRowSubrole = "AXOutlineRow";
static const wxString zqwxNSAccessibilitySecureTextFieldSubrole = "AXSecureTextField";
static const wxString zqwxNSAccessibilityStandardWindowSubrole = "AXStandardWindow";
static const wxString zqwxNSAccessibilityDialogSubrole = "AXDialog";
static const wxString zqwxNSAccessibilitySystemDialogSubrole = "AXSystemDialog";
static const wxString zqwxNSAccessibilityFloatingWindowSubrole = "AXFloatingWindow";
static const wxString zqwxNSAccessibilitySystemFloatingWindowSubrole = "AXSystemFloatingWindow";
static const wxString zqwxNSAccessibilityIncrementArrowSubrole = "AXIncrementArrow";
static const wxString zqwxNSAccessibilityDecrementArrowSubrole = "AXDecrementArrow";
static const wxString zqwxNSAccessibilityIncrementPageSubrole = "AXIncrementPage";
static const wxString zqwxNSAccessibilityDecrementPageSubrole = "AXDecrementPage";
static const wxString zqwxNSAccessibilitySearchFieldSubrole = "AXSearchField";
static const wxString zqwxNSAccessibilityTextAttachmentSubrole = "AXTextAttachment";
static const wxString zqwxNSAccessibilityTextLinkSubrole = "AXTextLink";
static const wxString zqwxNSAccessibilityTimelineSubrole = "AXTimeline";
static const wxString zqwxNSAccessibilitySortButtonSubrole = "AXSortButton";
static const wxString zqwxNSAccessibilityRatingIndicatorSubrole = "AXRatingIndicator";
static const wxString zqwxNSAccessibilityContentListSubrole = "AXContentList";
static const wxString zqwxNSAccessibilityDefinitionListSubrole = "AXDefinitionList";
static const wxString zqwxNSAccessibilityFullScreenButtonSubrole = "AXFullScreenButton";
static const wxString zqwxNSAccessibilityToggleSubrole = "AXToggle";
static const wxString zqwxNSAccessibilitySwitchSubrole = "AXSwitch";
static const wxString zqwxNSAccessibilityDescriptionListSubrole = "AXDescriptionList";
static const wxString zqwxNSAccessibilityUIElementsKey = "AXUIElementsKey";
static const wxString zqwxNSAccessibilityPriorityKey = "AXPriorityKey";
static const wxString zqwxNSAccessibilityAnnouncementKey = "AXAnnouncementKey";
static const wxString zqwxNSAccessibilitySortButtonRole = "AXSortButton";

// Every name with its platform constant, in declaration order.
struct zqwxNSAccessibilityName {
  const char *constant;  // the platform constant, "NSAccessibility..."
  const wxString *value;
};
static const zqwxNSAccessibilityName zqwxNSAccessibilityNames[] = {
    {"NSAccessibilityException", &zqwxNSAccessibilityException},
    {"NSAccessibilityErrorCodeExceptionInfo", &zqwxNSAccessibilityErrorCodeExceptionInfo},
    {"NSAccessibilityRoleAttribute", &zqwxNSAccessibilityRoleAttribute},
    {"NSAccessibilityRoleDescriptionAttribute", &zqwxNSAccessibilityRoleDescriptionAttribute},
    {"NSAccessibilitySubroleAttribute", &zqwxNSAccessibilitySubroleAttribute},
    {"NSAccessibilityHelpAttribute", &zqwxNSAccessibilityHelpAttribute},
    {"NSAccessibilityValueAttribute", &zqwxNSAccessibilityValueAttribute},
    {"NSAccessibilityMinValueAttribute", &zqwxNSAccessibilityMinValueAttribute},
    {"NSAccessibilityMaxValueAttribute", &zqwxNSAccessibilityMaxValueAttribute},
    {"NSAccessibilityEnabledAttribute", &zqwxNSAccessibilityEnabledAttribute},
    {"NSAccessibilityFocusedAttribute", &zqwxNSAccessibilityFocusedAttribute},
    {"NSAccessibilityParentAttribute", &zqwxNSAccessibilityParentAttribute},
    {"NSAccessibilityChildrenAttribute", &zqwxNSAccessibilityChildrenAttribute},
    {"NSAccessibilityWindowAttribute", &zqwxNSAccessibilityWindowAttribute},
    {"NSAccessibilityTopLevelUIElementAttribute", &zqwxNSAccessibilityTopLevelUIElementAttribute},
    {"NSAccessibilitySelectedChildrenAttribute", &zqwxNSAccessibilitySelectedChildrenAttribute},
    {"NSAccessibilityVisibleChildrenAttribute", &zqwxNSAccessibilityVisibleChildrenAttribute},
    {"NSAccessibilityPositionAttribute", &zqwxNSAccessibilityPositionAttribute},
    {"NSAccessibilitySizeAttribute", &zqwxNSAccessibilitySizeAttribute},
    {"NSAccessibilityContentsAttribute", &zqwxNSAccessibilityContentsAttribute},
    {"NSAccessibilityTitleAttribute", &zqwxNSAccessibilityTitleAttribute},
    {"NSAccessibilityDescriptionAttribute", &zqwxNSAccessibilityDescriptionAttribute},
    {"NSAccessibilityShownMenuAttribute", &zqwxNSAccessibilityShownMenuAttribute},
    {"NSAccessibilityValueDescriptionAttribute", &zqwxNSAccessibilityValueDescriptionAttribute},
    {"NSAccessibilitySharedFocusElementsAttribute", &zqwxNSAccessibilitySharedFocusElementsAttribute},
    {"NSAccessibilityPreviousContentsAttribute", &zqwxNSAccessibilityPreviousContentsAttribute},
    {"NSAccessibilityNextContentsAttribute", &zqwxNSAccessibilityNextContentsAttribute},
    {"NSAccessibilityHeaderAttribute", &zqwxNSAccessibilityHeaderAttribute},
    {"NSAccessibilityEditedAttribute", &zqwxNSAccessibilityEditedAttribute},
    {"NSAccessibilityTabsAttribute", &zqwxNSAccessibilityTabsAttribute},
    {"NSAccessibilityHorizontalScrollBarAttribute", &zqwxNSAccessibilityHorizontalScrollBarAttribute},
    {"NSAccessibilityVerticalScrollBarAttribute", &zqwxNSAccessibilityVerticalScrollBarAttribute},
    {"NSAccessibilityOverflowButtonAttribute", &zqwxNSAccessibilityOverflowButtonAttribute},
    {"NSAccessibilityIncrementButtonAttribute", &zqwxNSAccessibilityIncrementButtonAttribute},
    {"NSAccessibilityDecrementButtonAttribute", &zqwxNSAccessibilityDecrementButtonAttribute},
    {"NSAccessibilityFilenameAttribute", &zqwxNSAccessibilityFilenameAttribute},
    {"NSAccessibilityExpandedAttribute", &zqwxNSAccessibilityExpandedAttribute},
    {"NSAccessibilitySelectedAttribute", &zqwxNSAccessibilitySelectedAttribute},
    {"NSAccessibilitySplittersAttribute", &zqwxNSAccessibilitySplittersAttribute},
    {"NSAccessibilityDocumentAttribute", &zqwxNSAccessibilityDocumentAttribute},
    {"NSAccessibilityActivationPointAttribute", &zqwxNSAccessibilityActivationPointAttribute},
    {"NSAccessibilityURLAttribute", &zqwxNSAccessibilityURLAttribute},
    {"NSAccessibilityIndexAttribute", &zqwxNSAccessibilityIndexAttribute},
    {"NSAccessibilityRowCountAttribute", &zqwxNSAccessibilityRowCountAttribute},
    {"NSAccessibilityColumnCountAttribute", &zqwxNSAccessibilityColumnCountAttribute},
    {"NSAccessibilityOrderedByRowAttribute", &zqwxNSAccessibilityOrderedByRowAttribute},
    {"NSAccessibilityWarningValueAttribute", &zqwxNSAccessibilityWarningValueAttribute},
    {"NSAccessibilityCriticalValueAttribute", &zqwxNSAccessibilityCriticalValueAttribute},
    {"NSAccessibilityPlaceholderValueAttribute", &zqwxNSAccessibilityPlaceholderValueAttribute},
    {"NSAccessibilityContainsProtectedContentAttribute", &zqwxNSAccessibilityContainsProtectedContentAttribute},
    {"NSAccessibilityAlternateUIVisibleAttribute", &zqwxNSAccessibilityAlternateUIVisibleAttribute},
    {"NSAccessibilityTitleUIElementAttribute", &zqwxNSAccessibilityTitleUIElementAttribute},
    {"NSAccessibilityServesAsTitleForUIElementsAttribute", &zqwxNSAccessibilityServesAsTitleForUIElementsAttribute},
    {"NSAccessibilityLinkedUIElementsAttribute", &zqwxNSAccessibilityLinkedUIElementsAttribute},
    {"NSAccessibilitySelectedTextAttribute", &zqwxNSAccessibilitySelectedTextAttribute},
    {"NSAccessibilitySelectedTextRangeAttribute", &zqwxNSAccessibilitySelectedTextRangeAttribute},
    {"NSAccessibilityNumberOfCharactersAttribute", &zqwxNSAccessibilityNumberOfCharactersAttribute},
    {"NSAccessibilityVisibleCharacterRangeAttribute", &zqwxNSAccessibilityVisibleCharacterRangeAttribute},
    {"NSAccessibilitySharedTextUIElementsAttribute", &zqwxNSAccessibilitySharedTextUIElementsAttribute},
    {"NSAccessibilitySharedCharacterRangeAttribute", &zqwxNSAccessibilitySharedCharacterRangeAttribute},
    {"NSAccessibilityInsertionPointLineNumberAttribute", &zqwxNSAccessibilityInsertionPointLineNumberAttribute},
    {"NSAccessibilitySelectedTextRangesAttribute", &zqwxNSAccessibilitySelectedTextRangesAttribute},
    {"NSAccessibilityLineForIndexParameterizedAttribute", &zqwxNSAccessibilityLineForIndexParameterizedAttribute},
    {"NSAccessibilityRangeForLineParameterizedAttribute", &zqwxNSAccessibilityRangeForLineParameterizedAttribute},
    {"NSAccessibilityStringForRangeParameterizedAttribute", &zqwxNSAccessibilityStringForRangeParameterizedAttribute},
    {"NSAccessibilityRangeForPositionParameterizedAttribute", &zqwxNSAccessibilityRangeForPositionParameterizedAttribute},
    {"NSAccessibilityRangeForIndexParameterizedAttribute", &zqwxNSAccessibilityRangeForIndexParameterizedAttribute},
    {"NSAccessibilityBoundsForRangeParameterizedAttribute", &zqwxNSAccessibilityBoundsForRangeParameterizedAttribute},
    {"NSAccessibilityRTFForRangeParameterizedAttribute", &zqwxNSAccessibilityRTFForRangeParameterizedAttribute},
    {"NSAccessibilityStyleRangeForIndexParameterizedAttribute", &zqwxNSAccessibilityStyleRangeForIndexParameterizedAttribute},
    {"NSAccessibilityAttributedStringForRangeParameterizedAttribute", &zqwxNSAccessibilityAttributedStringForRangeParameterizedAttribute},
    {"NSAccessibilityFontTextAttribute", &zqwxNSAccessibilityFontTextAttribute},
    {"NSAccessibilityForegroundColorTextAttribute", &zqwxNSAccessibilityForegroundColorTextAttribute},
    {"NSAccessibilityBackgroundColorTextAttribute", &zqwxNSAccessibilityBackgroundColorTextAttribute},
    {"NSAccessibilityUnderlineColorTextAttribute", &zqwxNSAccessibilityUnderlineColorTextAttribute},
    {"NSAccessibilityStrikethroughColorTextAttribute", &zqwxNSAccessibilityStrikethroughColorTextAttribute},
    {"NSAccessibilityUnderlineTextAttribute", &zqwxNSAccessibilityUnderlineTextAttribute},
    {"NSAccessibilitySuperscriptTextAttribute", &zqwxNSAccessibilitySuperscriptTextAttribute},
    {"NSAccessibilityStrikethroughTextAttribute", &zqwxNSAccessibilityStrikethroughTextAttribute},
    {"NSAccessibilityShadowTextAttribute", &zqwxNSAccessibilityShadowTextAttribute},
    {"NSAccessibilityAttachmentTextAttribute", &zqwxNSAccessibilityAttachmentTextAttribute},
    {"NSAccessibilityLinkTextAttribute", &zqwxNSAccessibilityLinkTextAttribute},
    {"NSAccessibilityAutocorrectedTextAttribute", &zqwxNSAccessibilityAutocorrectedTextAttribute},
    {"NSAccessibilityListItemPrefixTextAttribute", &zqwxNSAccessibilityListItemPrefixTextAttribute},
    {"NSAccessibilityListItemIndexTextAttribute", &zqwxNSAccessibilityListItemIndexTextAttribute},
    {"NSAccessibilityListItemLevelTextAttribute", &zqwxNSAccessibilityListItemLevelTextAttribute},
    {"NSAccessibilityMisspelledTextAttribute", &zqwxNSAccessibilityMisspelledTextAttribute},
    {"NSAccessibilityMarkedMisspelledTextAttribute", &zqwxNSAccessibilityMarkedMisspelledTextAttribute},
    {"NSAccessibilityFontNameKey", &zqwxNSAccessibilityFontNameKey},
    {"NSAccessibilityFontFamilyKey", &zqwxNSAccessibilityFontFamilyKey},
    {"NSAccessibilityVisibleNameKey", &zqwxNSAccessibilityVisibleNameKey},
    {"NSAccessibilityFontSizeKey", &zqwxNSAccessibilityFontSizeKey},
    {"NSAccessibilityMainAttribute", &zqwxNSAccessibilityMainAttribute},
    {"NSAccessibilityMinimizedAttribute", &zqwxNSAccessibilityMinimizedAttribute},
    {"NSAccessibilityCloseButtonAttribute", &zqwxNSAccessibilityCloseButtonAttribute},
    {"NSAccessibilityZoomButtonAttribute", &zqwxNSAccessibilityZoomButtonAttribute},
    {"NSAccessibilityMinimizeButtonAttribute", &zqwxNSAccessibilityMinimizeButtonAttribute},
    {"NSAccessibilityToolbarButtonAttribute", &zqwxNSAccessibilityToolbarButtonAttribute},
    {"NSAccessibilityProxyAttribute", &zqwxNSAccessibilityProxyAttribute},
    {"NSAccessibilityGrowAreaAttribute", &zqwxNSAccessibilityGrowAreaAttribute},
    {"NSAccessibilityModalAttribute", &zqwxNSAccessibilityModalAttribute},
    {"NSAccessibilityDefaultButtonAttribute", &zqwxNSAccessibilityDefaultButtonAttribute},
    {"NSAccessibilityCancelButtonAttribute", &zqwxNSAccessibilityCancelButtonAttribute},
    {"NSAccessibilityFullScreenButtonAttribute", &zqwxNSAccessibilityFullScreenButtonAttribute},
    {"NSAccessibilityMenuBarAttribute", &zqwxNSAccessibilityMenuBarAttribute},
    {"NSAccessibilityWindowsAttribute", &zqwxNSAccessibilityWindowsAttribute},
    {"NSAccessibilityFrontmostAttribute", &zqwxNSAccessibilityFrontmostAttribute},
    {"NSAccessibilityHiddenAttribute", &zqwxNSAccessibilityHiddenAttribute},
    {"NSAccessibilityMainWindowAttribute", &zqwxNSAccessibilityMainWindowAttribute},
    {"NSAccessibilityFocusedWindowAttribute", &zqwxNSAccessibilityFocusedWindowAttribute},
    {"NSAccessibilityFocusedUIElementAttribute", &zqwxNSAccessibilityFocusedUIElementAttribute},
    {"NSAccessibilityExtrasMenuBarAttribute", &zqwxNSAccessibilityExtrasMenuBarAttribute},
    {"NSAccessibilityOrientationAttribute", &zqwxNSAccessibilityOrientationAttribute},
    {"NSAccessibilityVerticalOrientationValue", &zqwxNSAccessibilityVerticalOrientationValue},
    {"NSAccessibilityHorizontalOrientationValue", &zqwxNSAccessibilityHorizontalOrientationValue},
    {"NSAccessibilityUnknownOrientationValue", &zqwxNSAccessibilityUnknownOrientationValue},
    {"NSAccessibilityColumnTitlesAttribute", &zqwxNSAccessibilityColumnTitlesAttribute},
    {"NSAccessibilitySearchButtonAttribute", &zqwxNSAccessibilitySearchButtonAttribute},
    {"NSAccessibilitySearchMenuAttribute", &zqwxNSAccessibilitySearchMenuAttribute},
    {"NSAccessibilityClearButtonAttribute", &zqwxNSAccessibilityClearButtonAttribute},
    {"NSAccessibilityRowsAttribute", &zqwxNSAccessibilityRowsAttribute},
    {"NSAccessibilityVisibleRowsAttribute", &zqwxNSAccessibilityVisibleRowsAttribute},
    {"NSAccessibilitySelectedRowsAttribute", &zqwxNSAccessibilitySelectedRowsAttribute},
    {"NSAccessibilityColumnsAttribute", &zqwxNSAccessibilityColumnsAttribute},
    {"NSAccessibilityVisibleColumnsAttribute", &zqwxNSAccessibilityVisibleColumnsAttribute},
    {"NSAccessibilitySelectedColumnsAttribute", &zqwxNSAccessibilitySelectedColumnsAttribute},
    {"NSAccessibilitySortDirectionAttribute", &zqwxNSAccessibilitySortDirectionAttribute},
    {"NSAccessibilitySelectedCellsAttribute", &zqwxNSAccessibilitySelectedCellsAttribute},
    {"NSAccessibilityVisibleCellsAttribute", &zqwxNSAccessibilityVisibleCellsAttribute},
    {"NSAccessibilityRowHeaderUIElementsAttribute", &zqwxNSAccessibilityRowHeaderUIElementsAttribute},
    {"NSAccessibilityColumnHeaderUIElementsAttribute", &zqwxNSAccessibilityColumnHeaderUIElementsAttribute},
    {"NSAccessibilityCellForColumnAndRowParameterizedAttribute", &zqwxNSAccessibilityCellForColumnAndRowParameterizedAttribute},
    {"NSAccessibilityRowIndexRangeAttribute", &zqwxNSAccessibilityRowIndexRangeAttribute},
    {"NSAccessibilityColumnIndexRangeAttribute", &zqwxNSAccessibilityColumnIndexRangeAttribute},
    {"NSAccessibilityHorizontalUnitsAttribute", &zqwxNSAccessibilityHorizontalUnitsAttribute},
    {"NSAccessibilityVerticalUnitsAttribute", &zqwxNSAccessibilityVerticalUnitsAttribute},
    {"NSAccessibilityHorizontalUnitDescriptionAttribute", &zqwxNSAccessibilityHorizontalUnitDescriptionAttribute},
    {"NSAccessibilityVerticalUnitDescriptionAttribute", &zqwxNSAccessibilityVerticalUnitDescriptionAttribute},
    {"NSAccessibilityLayoutPointForScreenPointParameterizedAttribute", &zqwxNSAccessibilityLayoutPointForScreenPointParameterizedAttribute},
    {"NSAccessibilityLayoutSizeForScreenSizeParameterizedAttribute", &zqwxNSAccessibilityLayoutSizeForScreenSizeParameterizedAttribute},
    {"NSAccessibilityScreenPointForLayoutPointParameterizedAttribute", &zqwxNSAccessibilityScreenPointForLayoutPointParameterizedAttribute},
    {"NSAccessibilityScreenSizeForLayoutSizeParameterizedAttribute", &zqwxNSAccessibilityScreenSizeForLayoutSizeParameterizedAttribute},
    {"NSAccessibilityHandlesAttribute", &zqwxNSAccessibilityHandlesAttribute},
    {"NSAccessibilityAscendingSortDirectionValue", &zqwxNSAccessibilityAscendingSortDirectionValue},
    {"NSAccessibilityDescendingSortDirectionValue", &zqwxNSAccessibilityDescendingSortDirectionValue},
    {"NSAccessibilityUnknownSortDirectionValue", &zqwxNSAccessibilityUnknownSortDirectionValue},
    {"NSAccessibilityDisclosingAttribute", &zqwxNSAccessibilityDisclosingAttribute},
    {"NSAccessibilityDisclosedRowsAttribute", &zqwxNSAccessibilityDisclosedRowsAttribute},
    {"NSAccessibilityDisclosedByRowAttribute", &zqwxNSAccessibilityDisclosedByRowAttribute},
    {"NSAccessibilityDisclosureLevelAttribute", &zqwxNSAccessibilityDisclosureLevelAttribute},
    {"NSAccessibilityAllowedValuesAttribute", &zqwxNSAccessibilityAllowedValuesAttribute},
    {"NSAccessibilityLabelUIElementsAttribute", &zqwxNSAccessibilityLabelUIElementsAttribute},
    {"NSAccessibilityLabelValueAttribute", &zqwxNSAccessibilityLabelValueAttribute},
    {"NSAccessibilityMatteHoleAttribute", &zqwxNSAccessibilityMatteHoleAttribute},
    {"NSAccessibilityMatteContentUIElementAttribute", &zqwxNSAccessibilityMatteContentUIElementAttribute},
    {"NSAccessibilityMarkerUIElementsAttribute", &zqwxNSAccessibilityMarkerUIElementsAttribute},
    {"NSAccessibilityMarkerValuesAttribute", &zqwxNSAccessibilityMarkerValuesAttribute},
    {"NSAccessibilityMarkerGroupUIElementAttribute", &zqwxNSAccessibilityMarkerGroupUIElementAttribute},
    {"NSAccessibilityUnitsAttribute", &zqwxNSAccessibilityUnitsAttribute},
    {"NSAccessibilityUnitDescriptionAttribute", &zqwxNSAccessibilityUnitDescriptionAttribute},
    {"NSAccessibilityMarkerTypeAttribute", &zqwxNSAccessibilityMarkerTypeAttribute},
    {"NSAccessibilityMarkerTypeDescriptionAttribute", &zqwxNSAccessibilityMarkerTypeDescriptionAttribute},
    {"NSAccessibilityIdentifierAttribute", &zqwxNSAccessibilityIdentifierAttribute},
    {"NSAccessibilityLeftTabStopMarkerTypeValue", &zqwxNSAccessibilityLeftTabStopMarkerTypeValue},
    {"NSAccessibilityRightTabStopMarkerTypeValue", &zqwxNSAccessibilityRightTabStopMarkerTypeValue},
    {"NSAccessibilityCenterTabStopMarkerTypeValue", &zqwxNSAccessibilityCenterTabStopMarkerTypeValue},
    {"NSAccessibilityDecimalTabStopMarkerTypeValue", &zqwxNSAccessibilityDecimalTabStopMarkerTypeValue},
    {"NSAccessibilityHeadIndentMarkerTypeValue", &zqwxNSAccessibilityHeadIndentMarkerTypeValue},
    {"NSAccessibilityTailIndentMarkerTypeValue", &zqwxNSAccessibilityTailIndentMarkerTypeValue},
    {"NSAccessibilityFirstLineIndentMarkerTypeValue", &zqwxNSAccessibilityFirstLineIndentMarkerTypeValue},
    {"NSAccessibilityUnknownMarkerTypeValue", &zqwxNSAccessibilityUnknownMarkerTypeValue},
    {"NSAccessibilityInchesUnitValue", &zqwxNSAccessibilityInchesUnitValue},
    {"NSAccessibilityCentimetersUnitValue", &zqwxNSAccessibilityCentimetersUnitValue},
    {"NSAccessibilityPointsUnitValue", &zqwxNSAccessibilityPointsUnitValue},
    {"NSAccessibilityPicasUnitValue", &zqwxNSAccessibilityPicasUnitValue},
    {"NSAccessibilityUnknownUnitValue", &zqwxNSAccessibilityUnknownUnitValue},
    {"NSAccessibilityPressAction", &zqwxNSAccessibilityPressAction},
    {"NSAccessibilityIncrementAction", &zqwxNSAccessibilityIncrementAction},
    {"NSAccessibilityDecrementAction", &zqwxNSAccessibilityDecrementAction},
    {"NSAccessibilityConfirmAction", &zqwxNSAccessibilityConfirmAction},
    {"NSAccessibilityPickAction", &zqwxNSAccessibilityPickAction},
    {"NSAccessibilityCancelAction", &zqwxNSAccessibilityCancelAction},
    {"NSAccessibilityRaiseAction", &zqwxNSAccessibilityRaiseAction},
    {"NSAccessibilityShowMenuAction", &zqwxNSAccessibilityShowMenuAction},
    {"NSAccessibilityDeleteAction", &zqwxNSAccessibilityDeleteAction},
    {"NSAccessibilityShowAlternateUIAction", &zqwxNSAccessibilityShowAlternateUIAction},
    {"NSAccessibilityShowDefaultUIAction", &zqwxNSAccessibilityShowDefaultUIAction},
    {"NSAccessibilityMainWindowChangedNotification", &zqwxNSAccessibilityMainWindowChangedNotification},
    {"NSAccessibilityFocusedWindowChangedNotification", &zqwxNSAccessibilityFocusedWindowChangedNotification},
    {"NSAccessibilityFocusedUIElementChangedNotification", &zqwxNSAccessibilityFocusedUIElementChangedNotification},
    {"NSAccessibilityApplicationActivatedNotification", &zqwxNSAccessibilityApplicationActivatedNotification},
    {"NSAccessibilityApplicationDeactivatedNotification", &zqwxNSAccessibilityApplicationDeactivatedNotification},
    {"NSAccessibilityApplicationHiddenNotification", &zqwxNSAccessibilityApplicationHiddenNotification},
    {"NSAccessibilityApplicationShownNotification", &zqwxNSAccessibilityApplicationShownNotification},
    {"NSAccessibilityWindowCreatedNotification", &zqwxNSAccessibilityWindowCreatedNotification},
    {"NSAccessibilityWindowMovedNotification", &zqwxNSAccessibilityWindowMovedNotification},
    {"NSAccessibilityWindowResizedNotification", &zqwxNSAccessibilityWindowResizedNotification},
    {"NSAccessibilityWindowMiniaturizedNotification", &zqwxNSAccessibilityWindowMiniaturizedNotification},
    {"NSAccessibilityWindowDeminiaturizedNotification", &zqwxNSAccessibilityWindowDeminiaturizedNotification},
    {"NSAccessibilityDrawerCreatedNotification", &zqwxNSAccessibilityDrawerCreatedNotification},
    {"NSAccessibilitySheetCreatedNotification", &zqwxNSAccessibilitySheetCreatedNotification},
    {"NSAccessibilityUIElementDestroyedNotification", &zqwxNSAccessibilityUIElementDestroyedNotification},
    {"NSAccessibilityValueChangedNotification", &zqwxNSAccessibilityValueChangedNotification},
    {"NSAccessibilityTitleChangedNotification", &zqwxNSAccessibilityTitleChangedNotification},
    {"NSAccessibilityResizedNotification", &zqwxNSAccessibilityResizedNotification},
    {"NSAccessibilityMovedNotification", &zqwxNSAccessibilityMovedNotification},
    {"NSAccessibilityCreatedNotification", &zqwxNSAccessibilityCreatedNotification},
    {"NSAccessibilityLayoutChangedNotification", &zqwxNSAccessibilityLayoutChangedNotification},
    {"NSAccessibilityHelpTagCreatedNotification", &zqwxNSAccessibilityHelpTagCreatedNotification},
    {"NSAccessibilitySelectedTextChangedNotification", &zqwxNSAccessibilitySelectedTextChangedNotification},
    {"NSAccessibilityRowCountChangedNotification", &zqwxNSAccessibilityRowCountChangedNotification},
    {"NSAccessibilitySelectedChildrenChangedNotification", &zqwxNSAccessibilitySelectedChildrenChangedNotification},
    {"NSAccessibilitySelectedRowsChangedNotification", &zqwxNSAccessibilitySelectedRowsChangedNotification},
    {"NSAccessibilitySelectedColumnsChangedNotification", &zqwxNSAccessibilitySelectedColumnsChangedNotification},
    {"NSAccessibilityRowExpandedNotification", &zqwxNSAccessibilityRowExpandedNotification},
    {"NSAccessibilityRowCollapsedNotification", &zqwxNSAccessibilityRowCollapsedNotification},
    {"NSAccessibilitySelectedCellsChangedNotification", &zqwxNSAccessibilitySelectedCellsChangedNotification},
    {"NSAccessibilityUnitsChangedNotification", &zqwxNSAccessibilityUnitsChangedNotification},
    {"NSAccessibilitySelectedChildrenMovedNotification", &zqwxNSAccessibilitySelectedChildrenMovedNotification},
    {"NSAccessibilityAnnouncementRequestedNotification", &zqwxNSAccessibilityAnnouncementRequestedNotification},
    {"NSAccessibilityUnknownRole", &zqwxNSAccessibilityUnknownRole},
    {"NSAccessibilityButtonRole", &zqwxNSAccessibilityButtonRole},
    {"NSAccessibilityRadioButtonRole", &zqwxNSAccessibilityRadioButtonRole},
    {"NSAccessibilityCheckBoxRole", &zqwxNSAccessibilityCheckBoxRole},
    {"NSAccessibilitySliderRole", &zqwxNSAccessibilitySliderRole},
    {"NSAccessibilityTabGroupRole", &zqwxNSAccessibilityTabGroupRole},
    {"NSAccessibilityTextFieldRole", &zqwxNSAccessibilityTextFieldRole},
    {"NSAccessibilityStaticTextRole", &zqwxNSAccessibilityStaticTextRole},
    {"NSAccessibilityTextAreaRole", &zqwxNSAccessibilityTextAreaRole},
    {"NSAccessibilityScrollAreaRole", &zqwxNSAccessibilityScrollAreaRole},
    {"NSAccessibilityPopUpButtonRole", &zqwxNSAccessibilityPopUpButtonRole},
    {"NSAccessibilityMenuButtonRole", &zqwxNSAccessibilityMenuButtonRole},
    {"NSAccessibilityTableRole", &zqwxNSAccessibilityTableRole},
    {"NSAccessibilityApplicationRole", &zqwxNSAccessibilityApplicationRole},
    {"NSAccessibilityGroupRole", &zqwxNSAccessibilityGroupRole},
    {"NSAccessibilityRadioGroupRole", &zqwxNSAccessibilityRadioGroupRole},
    {"NSAccessibilityListRole", &zqwxNSAccessibilityListRole},
    {"NSAccessibilityScrollBarRole", &zqwxNSAccessibilityScrollBarRole},
    {"NSAccessibilityValueIndicatorRole", &zqwxNSAccessibilityValueIndicatorRole},
    {"NSAccessibilityImageRole", &zqwxNSAccessibilityImageRole},
    {"NSAccessibilityMenuBarRole", &zqwxNSAccessibilityMenuBarRole},
    {"NSAccessibilityMenuRole", &zqwxNSAccessibilityMenuRole},
    {"NSAccessibilityMenuItemRole", &zqwxNSAccessibilityMenuItemRole},
    {"NSAccessibilityColumnRole", &zqwxNSAccessibilityColumnRole},
    {"NSAccessibilityRowRole", &zqwxNSAccessibilityRowRole},
    {"NSAccessibilityToolbarRole", &zqwxNSAccessibilityToolbarRole},
    {"NSAccessibilityBusyIndicatorRole", &zqwxNSAccessibilityBusyIndicatorRole},
    {"NSAccessibilityProgressIndicatorRole", &zqwxNSAccessibilityProgressIndicatorRole},
    {"NSAccessibilityWindowRole", &zqwxNSAccessibilityWindowRole},
    {"NSAccessibilityDrawerRole", &zqwxNSAccessibilityDrawerRole},
    {"NSAccessibilitySystemWideRole", &zqwxNSAccessibilitySystemWideRole},
    {"NSAccessibilityOutlineRole", &zqwxNSAccessibilityOutlineRole},
    {"NSAccessibilityIncrementorRole", &zqwxNSAccessibilityIncrementorRole},
    {"NSAccessibilityBrowserRole", &zqwxNSAccessibilityBrowserRole},
    {"NSAccessibilityComboBoxRole", &zqwxNSAccessibilityComboBoxRole},
    {"NSAccessibilitySplitGroupRole", &zqwxNSAccessibilitySplitGroupRole},
    {"NSAccessibilitySplitterRole", &zqwxNSAccessibilitySplitterRole},
    {"NSAccessibilityColorWellRole", &zqwxNSAccessibilityColorWellRole},
    {"NSAccessibilityGrowAreaRole", &zqwxNSAccessibilityGrowAreaRole},
    {"NSAccessibilitySheetRole", &zqwxNSAccessibilitySheetRole},
    {"NSAccessibilityHelpTagRole", &zqwxNSAccessibilityHelpTagRole},
    {"NSAccessibilityMatteRole", &zqwxNSAccessibilityMatteRole},
    {"NSAccessibilityRulerRole", &zqwxNSAccessibilityRulerRole},
    {"NSAccessibilityRulerMarkerRole", &zqwxNSAccessibilityRulerMarkerRole},
    {"NSAccessibilityLinkRole", &zqwxNSAccessibilityLinkRole},
    {"NSAccessibilityDisclosureTriangleRole", &zqwxNSAccessibilityDisclosureTriangleRole},
    {"NSAccessibilityGridRole", &zqwxNSAccessibilityGridRole},
    {"NSAccessibilityRelevanceIndicatorRole", &zqwxNSAccessibilityRelevanceIndicatorRole},
    {"NSAccessibilityLevelIndicatorRole", &zqwxNSAccessibilityLevelIndicatorRole},
    {"NSAccessibilityCellRole", &zqwxNSAccessibilityCellRole},
    {"NSAccessibilityPopoverRole", &zqwxNSAccessibilityPopoverRole},
    {"NSAccessibilityLayoutAreaRole", &zqwxNSAccessibilityLayoutAreaRole},
    {"NSAccessibilityLayoutItemRole", &zqwxNSAccessibilityLayoutItemRole},
    {"NSAccessibilityHandleRole", &zqwxNSAccessibilityHandleRole},
    {"NSAccessibilityUnknownSubrole", &zqwxNSAccessibilityUnknownSubrole},
    {"NSAccessibilityCloseButtonSubrole", &zqwxNSAccessibilityCloseButtonSubrole},
    {"NSAccessibilityZoomButtonSubrole", &zqwxNSAccessibilityZoomButtonSubrole},
    {"NSAccessibilityMinimizeButtonSubrole", &zqwxNSAccessibilityMinimizeButtonSubrole},
    {"NSAccessibilityToolbarButtonSubrole", &zqwxNSAccessibilityToolbarButtonSubrole},
    {"NSAccessibilityTableRowSubrole", &zqwxNSAccessibilityTableRowSubrole},
    {"NSAccessibilityOutlineRowSubrole", &zqwxNSAccessibilityOutlineRowSubrole},
    {"NSAccessibilitySecureTextFieldSubrole", &zqwxNSAccessibilitySecureTextFieldSubrole},
    {"NSAccessibilityStandardWindowSubrole", &zqwxNSAccessibilityStandardWindowSubrole},
    {"NSAccessibilityDialogSubrole", &zqwxNSAccessibilityDialogSubrole},
    {"NSAccessibilitySystemDialogSubrole", &zqwxNSAccessibilitySystemDialogSubrole},
    {"NSAccessibilityFloatingWindowSubrole", &zqwxNSAccessibilityFloatingWindowSubrole},
    {"NSAccessibilitySystemFloatingWindowSubrole", &zqwxNSAccessibilitySystemFloatingWindowSubrole},
    {"NSAccessibilityIncrementArrowSubrole", &zqwxNSAccessibilityIncrementArrowSubrole},
    {"NSAccessibilityDecrementArrowSubrole", &zqwxNSAccessibilityDecrementArrowSubrole},
    {"NSAccessibilityIncrementPageSubrole", &zqwxNSAccessibilityIncrementPageSubrole},
    {"NSAccessibilityDecrementPageSubrole", &zqwxNSAccessibilityDecrementPageSubrole},
    {"NSAccessibilitySearchFieldSubrole", &zqwxNSAccessibilitySearchFieldSubrole},
    {"NSAccessibilityTextAttachmentSubrole", &zqwxNSAccessibilityTextAttachmentSubrole},
    {"NSAccessibilityTextLinkSubrole", &zqwxNSAccessibilityTextLinkSubrole},
    {"NSAccessibilityTimelineSubrole", &zqwxNSAccessibilityTimelineSubrole},
    {"NSAccessibilitySortButtonSubrole", &zqwxNSAccessibilitySortButtonSubrole},
    {"NSAccessibilityRatingIndicatorSubrole", &zqwxNSAccessibilityRatingIndicatorSubrole},
    {"NSAccessibilityContentListSubrole", &zqwxNSAccessibilityContentListSubrole},
    {"NSAccessibilityDefinitionListSubrole", &zqwxNSAccessibilityDefinitionListSubrole},
    {"NSAccessibilityFullScreenButtonSubrole", &zqwxNSAccessibilityFullScreenButtonSubrole},
    {"NSAccessibilityToggleSubrole", &zqwxNSAccessibilityToggleSubrole},
    {"NSAccessibilitySwitchSubrole", &zqwxNSAccessibilitySwitchSubrole},
    {"NSAccessibilityDescriptionListSubrole", &zqwxNSAccessibilityDescriptionListSubrole},
    {"NSAccessibilityUIElementsKey", &zqwxNSAccessibilityUIElementsKey},
    {"NSAccessibilityPriorityKey", &zqwxNSAccessibilityPriorityKey},
    {"NSAccessibilityAnnouncementKey", &zqwxNSAccessibilityAnnouncementKey},
    {"NSAccessibilitySortButtonRole", &zqwxNSAccessibilitySortButtonRole},
};
