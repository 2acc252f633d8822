/*
 * Holds the English wording of the user interface in two compile-time tables and turns them into
 * QString lists on request. In both tables the position of a text is its number, and static
 * assertions tie each table to a count declared elsewhere. The list functions convert a table
 * afresh on each call, so callers get lists they may overwrite. A language file is applied on top
 * of such lists: Init_Lang fills both first and then loads the file, so a text the file does not
 * set stays English. The tables themselves are constant and keep no state between calls.
 */
#include "lang/default_lang.h"

#include "core/app_state.h"
#include "lang/lang_ids.h"

#include <iterator>

namespace {

// The built-in English texts, in index order. Blanks are part of the texts.
constexpr const char *defaultTexts[] = {
    "Begin",                                                             // mainBegin
    "Step 1",                                                            // mainStep1
    "Step 2",                                                            // mainStep2
    "Step 3",                                                            // mainStep3
    "Step 4",                                                            // mainStep4
    "Step 5",                                                            // mainStep5
    "Step 6",                                                            // mainStep6
    "Step 7",                                                            // mainStep7
    "Step 8",                                                            // mainStep8
    "None Configuration Opened ",                                        // mainConfNone
    "Use Step1 to open or create new configuration",                     // mainConfNoneHint
    "Opened Configuration of the Converter : ",                          // mainConfOpened
    "Information",                                                       // mainHintInfo
    "Options",                                                           // mainHintOptions
    "Close Configurator",                                                // mainHintClose
    "New Configuration",                                                 // mainNew
    "Open Configuration",                                                // mainOpen
    "Update Device",                                                     // mainUpdateDevice
    "Error! Project not Valid",                                          // mainErrProjectNotValid
    "New Version Available. Click Here for more Details",                // mainNewVersion
    "Set Communication",                                                 // mainSetCommunication
    "Set Receive PDO",                                                   // mainSetReceivePDO
    "Set Transmit PDO",                                                  // mainSetTransmitPDO
    " ",                                                                 // unused23
    " ",                                                                 // unused24
    "Create New Configuration",                                          // newConfTitle
    "Create New Configuration",                                          // newConfDesc
    "Name of the new Configuration",                                     // newConfNamePrompt
    "OK",                                                                // newConfOK
    "Cancel",                                                            // newConfCancel
    "Error! Name project is not valid",                                  // newConfErrCreateFailed
    "Error! Name project is not valid because directory already exists", // newConfErrExists
    "Error! Name Project is not valid",                                  // newConfErrEmpty
    "Open Configuration",                                                // openConfTitle
    "Open an Existing Configuration",                                    // openConfDesc
    "List of Available Configurations",                                  // openConfListHeading
    "OK",                                                                // openConfOK
    "Cancel",                                                            // openConfCancel
    "Software Options",                                                  // optionsTitle
    "Software Options",                                                  // optionsDesc
    "Language",                                                          // optionsTabLanguage
    "Connection Options",                                                // optionsTabConnection
    "Selected Language : ",                                              // optionsSelectedLanguage
    "Page ",                                                             // OptionsPage
    " / ",                                                               // optionsPageOf
    "Previous",                                                          // optionsPrevious
    "Next",                                                              // optionsNext
    "Enable Internet Connection",                                        // optionsEnableInternet
    "Check Software Update at Start of Program",                         // optionsCheckAtStart
    "Check Available Update",                                            // optionsCheckUpdate
    "OK",                                                                // optionsOK
    "Cancel",                                                            // optionsCancel
    "New Version Available. Click Here for more Details",                // optionsNewVersion
    "No Update Available",                                               // optionsNoUpdate
    "Do you want to change the Language from ",                          // optionsAskChangeFrom
    " to ",                                                              // optionsAskChangeTo
    "?",                                                                 // optionsAskChangeEnd
    "Update Firmware from Ethernet (UDP)",                               // tcpTitle
    "Insert the IP Address of ",                                         // tcpIpPrompt
    "Check the Connection the device",                                   // tcpCheckConnection
    "Ping",                                                              // tcpPing
    "Cancel",                                                            // tcpCancel
    "Next",                                                              // tcpNext
    "Update Device Options",                                             // tcpOptions
    "Firmware",                                                          // tcpFirmware
    "Read Firmware when finish",                                         // tcpReadFirmware
    "Configuration",                                                     // tcpConfiguration
    "Read Configuration when finish",                                    // tcpReadConfiguration
    "Execute update firmware",                                           // tcpUpdate
    "Device Found!",                                                     // tcpDeviceFound
    "Device Not Found!",                                                 // tcpDeviceNotFound
    "Error!!! Check the Ip Address",                                     // tcpErrCheckIp
    "Device not found in network",                                       // tcpErrNotInNetwork
    "Update Device by Serial",                                           // serTitle
    "Update Device Using the Serial Port",                               // serDesc
    "Follow these steps to update from RS232:",                          // serStepsHeading
    "1 - Turn OFF the Device",                                           // serStepTurnOff
    "2 - Use the Dip-Switch to set the Boot Mode",                       // serStepBootMode
    "3 - Select the COM Port for the Update",                            // serStepSelectPort
    "4 - Turn ON the Device",                                            // serStepTurnOn
    "Update COM Ports List",                                             // serRefreshPorts
    "Update Device Options",                                             // serOptions
    "Firmware",                                                          // serFirmware
    "Read Firmware After Write",                                         // serReadFirmware
    "Configuration",                                                     // serConfiguration
    "Read Configuration After Write",                                    // serReadConfiguration
    "Cancel",                                                            // serCancel
    "Next",                                                              // serNext
    "Execute Update Firmware",                                           // serUpdate
    "Error! Select the COM port to use for the Update",                  // serErrSelectPort
    "Set Communication",                                                 // parGenTitle
    "Set Communication Setting",                                         // parGenDesc
    "OK",                                                                // parGenOK
    "Cancel",                                                            // parGenCancel
    " Select Device ",                                                   // parGenSelectDevice
    "Device till April 2014 (with Jumper)",                              // parGenDeviceJumper
    "Device from May 2014 (with Dip-Switch)",                            // parGenDeviceDipSwitch
    " CANopen ",                                                         // parGenCANopen
    "Device ID",                                                         // parGenDeviceID
    "Baudrate",                                                          // parGenBaudrate
    "Set Operational State at Start-Up",                                 // parGenSetOperational
    "Network Start at Start-up. Delay (s)",                              // parGenNetworkStartDelay
    "SDO Client TimeOut (1/10 ms)",                                      // parGenSDOTimeOut
    " Ethernet ",                                                        // parGenEthernet
    "IP ADDRESS",                                                        // parGenIPAddress
    "SUBNET Mask",                                                       // parGenSubnetMask
    "GATEWAY",                                                           // parGenGateway
    "Port",                                                              // parGenPort
    "Protocol",                                                          // parGenProtocol
    "Collapse",                                                          // parGenCollapse
    "Expand",                                                            // parGenExpand
    "Error CANopen!! Device ID must be between 1 and 127",               // parGenErrDeviceID
    "Error CANopen!! Delay must be between 0 and 255 seconds",           // parGenErrDelay
    "Error CANopen!! TimeOut SDO must be between 0 and 100000",          // parGenErrSDOTimeOut
    "Error Ethernet!! IP Address 1 must be between 0 and 255",           // parGenErrIP1
    "Error Ethernet!! IP Address 2 must be between 0 and 255",           // parGenErrIP2
    "Error Ethernet!! IP Address 3 must be between 0 and 255",           // parGenErrIP3
    "Error Ethernet!! IP Address 4 must be between 0 and 255",           // parGenErrIP4
    "Error Ethernet!! SUBNET Mask 1 must be between 0 and 255",          // parGenErrSM1
    "Error Ethernet!! SUBNET Mask 2 must be between 0 and 255",          // parGenErrSM2
    "Error Ethernet!! SUBNET Mask 3 must be between 0 and 255",          // parGenErrSM3
    "Error Ethernet!! SUBNET Mask 4 must be between 0 and 255",          // parGenErrSM4
    "Error Ethernet!! GATEWAY IP 1 must be between 0 and 255",           // parGenErrGAT1
    "Error Ethernet!! GATEWAY IP 2 must be between 0 and 255",           // parGenErrGAT2
    "Error Ethernet!! GATEWAY IP 3 must be between 0 and 255",           // parGenErrGAT3
    "Error Ethernet!! GATEWAY IP 4 must be between 0 and 255",           // parGenErrGAT4
    "Error Ethernet!! PORT must be between 0 and 65535",                 // parGenErrPort
    "Do you want to exit without saving changes?",                       // parGenAskExitUnsaved
    "Receive PDO Access",                                                // rPdoTitle
    "Receive PDO Access Definition",                                     // rPdoDesc
    "OK",                                                                // rPdoOK
    "Cancel",                                                            // rPdoCancel
    "Delete Row",                                                        // rPdoDeleteRow
    "Insert Row",                                                        // rPdoInsertRow
    "N",                                                                 // rPdoColN
    "Cob-ID",                                                            // rPdoColCobID
    "Dimension",                                                         // rPdoColDimension
    "TimeOut (ms)",                                                      // rPdoColTimeOut
    "Mnemonic",                                                          // rPdoColMnemonic
    "Error row ",                                                        // rPdoErrRow
    "!! Cob-ID must be between 0x181 and 0x57F",                         // rPdoErrCobID
    "!! Dimension must be between 1 and 8",                              // rPdoErrDimension
    "!! TimeOut must be between 0 and 100000000 ms",                     // rPdoErrTimeOut
    "Are you sure to delete the Row number ",                            // rPdoAskDeleteRow
    "Transmit PDO Access",                                               // tPdoTitle
    "Transmit PDO Access Definition",                                    // tPdoDesc
    "OK",                                                                // tPdoOK
    "Cancel",                                                            // tPdoCancel
    "Delete Row",                                                        // tPdoDeleteRow
    "Insert Row",                                                        // tPdoInsertRow
    "N",                                                                 // tPdoColN
    "Cob-ID",                                                            // tPdoColCobID
    "Dimension",                                                         // tPdoColDimension
    "On Change",                                                         // tPdoColOnChange
    "On Timer",                                                          // tPdoColOnTimer
    "Timer (ms)",                                                        // tPdoColTimer
    "Mnemonic",                                                          // tPdoColMnemonic
    "Error row ",                                                        // tPdoErrRow
    "!! Cob-ID must be between 0x181 and 0x57F",                         // tPdoErrCobID
    "!! Dimension must be between 1 and 8",                              // tPdoErrDimension
    "!! Timer must be between 0 and 100000000 ms",                       // tPdoErrTimer
    "Are you sure to delete the Row number ",                            // tPdoAskDeleteRow
};
// The array is declared without a bound, so its size is the number of texts written above, and
// this comparison notices one too many or too few. It also notices a lost comma: "Step 1" "Step 2"
// without a comma between them join into one literal, and the table comes out one entry short.
// Only the number is compared. The order rests on the list, where the name at the end of each line
// tells which index the text belongs to: "Begin" is entry 0, and unused23 and unused24 keep 23 and
// 24 occupied so that newConfTitle stays at 25.
static_assert(std::size(defaultTexts) == L::Lang_Count, "the table holds exactly Lang_Count texts");

// The program's own texts in English, in number order.
struct OwnDefault {
    // The number is there for the compile-time order check; defaultOwnTexts() copies the text
    // alone, and from then on the position in the list stands for the number. The text beside it
    // is UTF-16 because some entries hold the ellipsis U+2026, which Latin-1 cannot represent, so
    // the plain char form used by the table above would not carry it.
    T::OwnText id;
    const char16_t *text;
};
// A new text needs its number in T::OwnText and a row at the same position here. Numbers are also
// what language files refer to: a "TXT<n>" line sets own text n, so a row put in the middle moves
// each later text to another number, and lines in existing language files would then set the wrong
// ones. Adding at the end, before the count, avoids that. Markers such as %1 are stored as written
// and nothing here fills them in; one marker may occur twice in a text, as %1 does in
// recoverConstantDiffers.
constexpr OwnDefault ownDefaults[] = {
    {T::pdoImportAction, u"Import from data sheet\u2026"},
    {T::pdoImportSheets, u"CANopen data sheets"},
    {T::pdoImportAllFiles, u"All files"},
    {T::pdoImportNodeId, u"Node ID of the device (1 to 127):"},
    {T::pdoImportEmptyCobIdAbove, u"Row %1 has an empty Cob-ID above filled rows; nothing imported."},
    {T::pdoImportNothing, u"Nothing imported."},
    {T::pdoImportNoPdo, u"%1 describes no PDO for this table."},
    {T::pdoSameCobId, u"Same Cob-ID as row %1"},
    {T::updateProgramNotStarted, u"Error!!! The program %1 could not be started: %2"},
    {T::mainSettingsNotSaved, u"The settings could not be saved."},
    {T::mainCloseAnyway, u"Close anyway? The settings of this session will be lost."},
    {T::mainUpdateErrors, u"The configuration has errors; no image was built and the device is not updated:"},
    {T::mainUpdateWarnings, u"The configuration has warnings:"},
    {T::mainUpdateAnyway, u"Build the images and update the device anyway?"},
    {T::checkDelay,
     u"Error CANopen!! Delay must be a number the device can hold, also while network start is off"},
    {T::checkSdoTimeOutJumper,
     u"Error CANopen!! TimeOut SDO must be between 0 and 65535 for the device till April 2014"},
    {T::checkBaudRate, u"Error CANopen!! Choose a baud rate"},
    {T::checkProtocol, u"Error Ethernet!! Choose a protocol"},
    {T::checkStart, u"Error CANopen!! Operational at start-up must be 0 or 1"},
    {T::checkNetStart, u"Error CANopen!! Network start must be 0 or 1"},
    {T::newConfFromImage, u"From image\u2026"},
    {T::newConfFromImageTitle, u"New configuration from device image\u2026"},
    {T::newConfImageFiles, u"Device images"},
    {T::newConfFromImageFailed, u"No configuration was made:"},
    {T::newConfFromImageMade,
     u"The configuration %1 was made from the device's image. What the image does not hold:"},
    {T::newConfNothingAssumed, u"(nothing)"},
    {T::editorSaveChanges, u"The changes are not saved. Save them before closing?"},
    {T::openConfRename, u"Rename\u2026"},
    {T::openConfDuplicate, u"Duplicate\u2026"},
    {T::openConfDelete, u"Delete"},
    {T::openConfNewName, u"New name of the configuration:"},
    {T::openConfToTrash, u"Move the configuration %1 to the trash?"},
    {T::openConfNoTrash, u"There is no trash here. Delete the configuration %1 and all its files for good?"},
    {T::openConfDeleteSure, u"Really delete %1? This cannot be undone."},
    {T::updateFirmwareFile, u"Firmware image sent: %1"},
    {T::updateNoFirmware, u"The firmware image %1 was not found. Looked in: %2"},
    {T::pdoSentAndReceived, u"Cob-ID %1 is also in %2 row %3: the converter would both send and receive it"},
    {T::pdoRowsNotSaved,
     u"The table ends at row %1, whose Cob-ID is empty; these rows are not saved: %2. Save without them?"},
    {T::checkHoldsConfigurations, u"%1 holds configurations, not one: %2. Check one of them."},
    {T::byteCountOne, u"%1 byte"},
    {T::byteCountMany, u"%1 bytes"},
    {T::buildNothingBuilt, u"%1: nothing built: the configuration has errors"},
    {T::buildFolderNotFound, u"%1: configuration folder not found"},
    {T::recoverNotMade, u"%1 not made"},
    {T::recoverMadeFromOne, u"%1: configuration made from 1 image"},
    {T::recoverMadeFromTwo, u"%1: configuration made from 2 images"},
    {T::recoverNoDeviceImage, u"%1: no device image: neither a bank.bin nor a bank2.bin"},
    // The language of Qt's own texts (standard buttons, file dialogs), as Qt names it.
    {T::qtLanguageCode, u"en"},
    {T::openConfCompare, u"Compare with\u2026"},
    {T::openConfCompareFiles, u"Configurations and device images"},
    {T::openConfCompared, u"%1 compared with %2:"},
    {T::openConfNotCompared, u"%1 and %2 cannot be compared:"},
    {T::busCheckAction, u"Check bus\u2026"},
    {T::busCheckNodeId, u"Node ID of %1 on the bus (1 to 127):"},
    {T::busCheckConsistent, u"The bus is consistent: no finding."},
    {T::checkParGenMissing, u"the file is missing; the images get the default communication settings"},
    {T::checkRootElement, u"the root element is \"%1\"; the device image cannot be built"},
    {T::checkElementMissing, u"the element is missing; the device image cannot be built"},
    {T::checkNotInteger, u"%1 is not an integer; the device image cannot be built"},
    {T::checkUnknownDevice, u"%1 is no device of the list; \"%2\" is assumed"},
    {T::checkBitRateCode, u"%1 is not a bit-rate code from 1 to 8; bank2.bin gets 1000 kbit/s"},
    {T::checkProtocolCode, u"%1 is neither 0 (UDP) nor 1 (TCP)"},
    {T::checkSwitchValue, u"%1 is neither \"0\" nor \"1\"; only \"1\" switches it on"},
    {T::checkBeyondRows, u"beyond the %1 rows the device holds; the editor drops it at the next OK"},
    {T::checkAttributeMissing, u"the attribute \"%1\" is missing; the device image cannot be built"},
    {T::checkAttributeNotInteger, u"\"%1\" %2 is not an integer; the device image cannot be built"},
    {T::checkBinFolderMissing, u"the folder is missing; the images cannot be written"},
    {T::buildAttributeMissing, u"row %1: attribute \"%2\" is missing"},
    {T::buildAttributeNotInteger, u"row %1: attribute \"%2\" is not an integer: %3"},
    {T::buildTooManyRows, u"%1 rows; the configuration image holds at most %2"},
    {T::buildRootElement, u"the root element is \"%1\", not \"GeneralParameter\""},
    {T::buildElementMissing, u"element \"%1\" is missing"},
    {T::buildElementNotInteger, u"element \"%1\" is not an integer: %2"},
    {T::recoverImageRefused, u"image %1: %2"},
    {T::recoverEmpty, u"empty"},
    {T::recoverErased, u"erased memory (every byte 0xFF): no configuration"},
    {T::recoverTooShort, u"%1: too short for any image"},
    {T::recoverOffsetsDoNotFit, u"its three offsets (%1, %2, %3) do not fit a bank.bin of %4 bytes"},
    {T::recoverCountsDiffer,
     u"its general block counts %1 receive and %2 transmit rows, its tables hold %3 and %4"},
    {T::recoverNotErasedAfterBlock, u"bytes after the general block at %1 are not erased"},
    {T::recoverNeitherBlockNorErased, u"bytes after its tables at %1 are neither a general block nor erased"},
    {T::recoverBankRowsBeyond,
     u"bank.bin holds %1 receive and %2 transmit rows; the device holds at most %3 each"},
    {T::recoverChecksumWrong, u"a %1-byte image whose checksum does not match (not a bank2.bin, or damaged)"},
    {T::recoverBank2RowsBeyond, u"bank2.bin holds %1 receive and %2 transmit rows; the device holds %3 each"},
    {T::recoverConstantDiffers, u"%1: %2 holds %3; every %1 holds %4"},
    {T::recoverNoTextGives, u"%1: %2 holds %3, which no %4 gives"},
    {T::recoverFieldsDisagree, u"%1: %2 holds %3, another field of %4 holds %5"},
    {T::recoverParameterBlock, u"parameter block"},
    {T::recoverReceiveEntry, u"receive entry %1"},
    {T::recoverTransmitEntry, u"transmit entry %1"},
    {T::recoverByteNotZero, u"bank2.bin: %1, byte %2, holds %3; every bank2.bin holds 0"},
    {T::recoverEntryPastCount, u"bank2.bin: %1 lies past the %2 its count gives and is not empty"},
    {T::recoverNotOneOfEach, u"give a bank.bin, a bank2.bin, or one of each"},
    {T::recoverNotOneConfiguration, u"bank.bin and bank2.bin do not hold one configuration"},
    {T::recoverNotOurLayout, u"the image does not follow the layout this configurator builds"},
    {T::recoverAssumedNoGatewayBank,
     u"ParGen.xml: ETH_GAT1 to ETH_GAT4, EN_GAT: not in bank.bin; no gateway, the editors' defaults"},
    {T::recoverAssumedNoParGen, u"ParGen.xml: not in bank.bin (it was built without one); none is written"},
    {T::recoverAssumedDeviceByRows, u"ParGen.xml: Device_Type: more than %1 rows: \"%2\""},
    {T::recoverAssumedDevice, u"ParGen.xml: Device_Type: not in bank.bin; \"%1\" is assumed"},
    {T::recoverAssumedTiming,
     u"rpdodef.xml, Transmit_Pdo.xml: timing not in bank.bin; TimeOut 0, On Timer off"},
    {T::recoverAssumedNoGatewayBank2,
     u"ParGen.xml: ETH_GAT1 to ETH_GAT4: no gateway is used; the addresses are the editors' defaults"},
    {T::recoverAssumedMnemonic, u"rpdodef.xml, Transmit_Pdo.xml: Mnemonic: not in the images; left empty"},
    {T::recoverFolderNotEmpty, u"%1: exists and is not an empty folder"},
    {T::reportTitle, u"Commissioning report"},
    {T::reportConfiguration, u"Configuration"},
    {T::reportProgram, u"Program"},
    {T::reportDate, u"Date and time"},
    {T::reportGeneration, u"Device generation"},
    {T::reportEngineer, u"Commissioning engineer"},
    {T::reportCustomer, u"Customer"},
    {T::reportSignature, u"Name, date and signature"},
    {T::reportBuildable, u"Buildable: the check found no error"},
    {T::reportNotBuildable, u"Not buildable: the configuration has errors"},
    {T::reportCommunication, u"Communication settings"},
    {T::reportYes, u"yes"},
    {T::reportNo, u"no"},
    {T::reportReceivePdos, u"Receive PDOs"},
    {T::reportTransmitPdos, u"Transmit PDOs"},
    {T::reportNoRows, u"no rows"},
    {T::reportPdoMap, u"PDO map"},
    {T::reportConverter, u"Converter"},
    {T::reportCheck, u"Check"},
    {T::reportNoProblems, u"The check found no problem."},
    {T::reportImages, u"Images"},
    {T::reportImageFile, u"File"},
    {T::reportImageSize, u"Size"},
    {T::reportImageNotBuilt, u"not built: the configuration has errors"},
    {T::reportUpdate, u"Update"},
    {T::reportPhase, u"Phase"},
    {T::reportVerdict, u"Verdict"},
    {T::reportReadBack, u"Read-back"},
    {T::reportReadBackMatched, u"matched"},
    {T::reportReadBackFailed, u"FAILED"},
    {T::reportReadBackNotAsked, u"not asked"},
    {T::reportDevice, u"Device"},
    {T::reportStarted, u"Started"},
    {T::reportEnded, u"Ended"},
    {T::reportUpdateEndedWell, u"The update ended well."},
    {T::reportUpdateFailed, u"The update did not end well (exit code %1)."},
    {T::reportUpdateNotEnded, u"The update did not end: the log stops before its end."},
    {T::reportProblems, u"Problems"},
    {T::reportFleet, u"Fleet"},
    {T::reportFleetDevices, u"Devices"},
    {T::reportFleetEndedWell, u"Ended well"},
    {T::reportFleetFailed, u"Failed"},
    {T::reportFleetNotStarted, u"Not started"},
    {T::reportFleetResult, u"Result"},
    {T::reportAction, u"Commissioning report\u2026"},
    {T::reportFiles, u"Commissioning reports"},
    {T::reportNotWritten, u"The commissioning report could not be written: %1"},
};

// Each text sits at its own number, so a list out of order fails to compile.
constexpr bool ownDefaultsInOrder() {
    // The sizes are compared before the loop because the loop runs up to T::ownTextCount and not
    // to the end of the array. With fewer rows than numbers it would index past the last row. With
    // more rows than numbers it would stop early and never look at the surplus, which
    // defaultOwnTexts() would still append, making the list longer than the range of numbers.
    if (std::size(ownDefaults) != T::ownTextCount)
        return false;
    // Compares the number written in each row with the row's position. pdoImportAction has to be
    // 0, pdoImportSheets 1 and pdoImportAllFiles 2; if the last two rows changed places, i = 1
    // would meet the number 2 and the function would return false. The first mismatch settles the
    // result, so the rows behind it are not examined.
    for (int i = 0; i < T::ownTextCount; ++i)
        if (ownDefaults[i].id != i)
            return false;
    // Reached only when the row count is right and each row carries its own position as its
    // number. Together these also rule out duplicates and gaps: a number cannot equal two
    // positions, and as there are as many rows as numbers, a repeated one would have to push out
    // another. The wording is not part of the check, so a text can be changed freely as long as
    // its row stays in place.
    return true;
}
// Evaluated by the compiler, so the check costs nothing at run time. defaultOwnTexts() relies on
// it: it appends the rows in array order and drops their numbers, so a misplaced row would
// otherwise go unnoticed until a window showed the wrong text.
static_assert(ownDefaultsInOrder(), "one English text for each own text, in number order");

} // namespace

// Builds a new list on each call by walking the table from front to back, so the text at index i
// of the array becomes entry i of the list. The result holds exactly L::Lang_Count entries, which
// the assertion below the table guarantees. The caller owns the returned list; replacing entries
// in it, as a language file does, leaves the built-in texts as they are for the next call.
QStringList defaultLangTexts() {
    QStringList texts;
    // Only sets memory aside so that the appends need not grow the list step by step. The list
    // still has size 0 afterwards, and so the first append lands at index 0. Creating the entries
    // here, as resize() would, would put the texts behind a block of empty strings and shift each
    // index by the whole count.
    texts.reserve(L::Lang_Count);
    // fromLatin1 turns each byte into one character, which is right for the plain ASCII texts of
    // this table. A letter beyond ASCII, saved as UTF-8, would take two bytes and come out as two
    // wrong characters; texts that need such letters fit the UTF-16 table instead. The conversion
    // trims nothing, so leading and trailing blanks survive, as in "Page " and " / ", and the
    // entries holding a single blank do not become empty.
    for (const char *text : defaultTexts)
        texts.append(QString::fromLatin1(text));
    return texts;
}

// Both parameters are outputs: whatever they held before is overwritten, and nothing is read from
// them. List and count are set together because the language file functions take them as a pair
// and leave entries at or above Lang_Count alone. Init_Lang calls this before it looks for a file,
// so a file that is absent or cannot be read leaves a complete English table.
void Fill_Default_Lang(QStringList &SL_Lang, int &Lang_Count) {
    // Replaces the whole list instead of writing into the old one. Texts from a language loaded
    // earlier are gone after this, which matters when the next file sets only some of the entries:
    // the others then show English and not the previous language. It also restores the full length
    // if the list passed in was empty or shorter.
    SL_Lang = defaultLangTexts();
    // Has to follow the assignment, as it would otherwise give the size of the old list. Taking
    // the count from the list keeps the two in step by construction; its value is the same as the
    // constant L::Lang_Count, despite the like-named parameter being a separate variable. The cast
    // is needed for a plain int where the size type of Qt's lists is wider, and it loses nothing
    // at a few hundred entries.
    Lang_Count = int(SL_Lang.size());
}

// Works like defaultLangTexts() on the second table, but no count goes with the result: the size
// of the list is itself the limit. The language file functions ignore a "TXT<n>" line whose number
// is at or above that size, so a file can set a text only when this list already has an entry for
// it. This is why the list has to be filled before a file is applied.
QStringList defaultOwnTexts() {
    QStringList texts;
    // Reserves room for all the entries without creating any, so the appends below still begin at
    // index 0. T::ownTextCount equals the number of rows, as the order check has proved, and the
    // reserved room is therefore exactly what the loop uses.
    texts.reserve(T::ownTextCount);
    for (const OwnDefault &d : ownDefaults)
        texts.append(QString::fromUtf16(d.text));
    return texts;
}

// Resets both tables of the application state in one call, so the windows do not mix English texts
// from one table with translated texts from the other. No file is read and Language_Name is not
// changed: after this call the state may still name another language while its texts are English.
// Init_Lang does the same two fills itself and then applies the language file.
void fillDefaultTexts(AppState &state) {
    // The list and its count are handed over by reference from the same state, so both fields
    // change here. Setting only one would leave a count that does not describe the list.
    Fill_Default_Lang(state.SL_Lang, state.Lang_Count);
    // The own texts have no count field to update alongside, as their list carries its own size.
    // The assignment drops all translated own texts at once, including those a language file had
    // set.
    state.ownTexts = defaultOwnTexts();
}
