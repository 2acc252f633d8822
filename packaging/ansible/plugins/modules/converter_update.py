#!/usr/bin/python
# -*- coding: utf-8 -*-
# Copyright 2026 Vexlor

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r'''
---
module: converter_update
short_description: Writes a configuration, and a firmware, into a CANopen / Ethernet converter
description:
  - Builds the configuration folder I(config) with C(SW48260 --build-images) in a copy of its own
    (the folder is never written), reads the device's configuration memory with
    C(TCP_48260_Update --read-config), and writes only what differs with C(TCP_48260_Update --json),
    reading each write back.
  - A device that already holds the configuration's image is left alone, with C(changed=false)
    and no write frame sent.
  - With I(firmware), the device's firmware memory is read first with
    C(TCP_48260_Update --audit --firmware), which writes nothing and judges it as the firmware
    read-back does (over the image's bytes); the firmware is written (and read back) only when
    the device does not hold it.
  - In check mode nothing is written; the result says what would be. With C(--diff) the diff
    lists the fields and rows that differ, the device's values before and the configuration's
    after, in the words of C(SW48260 --diff).
  - Runs where the converters are reached, usually in a play with C(connection=local). A device that does
    not answer fails its host with the updater's message; the other hosts go on.
version_added: 1.0.0
author:
  - SW48260 maintainers (sw48260@vexlor.example)
extends_documentation_fragment:
  - vexlor.sw48260.converter
options:
  config:
    description:
      - The configuration folder (ParGen.xml, rpdodef.xml, Transmit_Pdo.xml, bin) of this device.
      - Its check's errors fail the host before the device is contacted; its warnings are returned.
    type: path
    required: true
  firmware:
    description:
      - A firmware image for the firmware range. Written, then read back and compared, only when
        the device's firmware memory does not begin with its bytes.
    type: path
  backup:
    description:
      - A folder into which the device's configuration memory (C(config.bin)) and, when
        I(firmware) is written, its firmware memory (C(firmware.bin)) are read before anything is
        written.
      - Made when missing. Not the configuration folder, nor inside it, nor the firmware file.
    type: path
notes:
  - Supports C(check_mode) and C(diff_mode).
  - Waves come from the play's C(serial) and C(max_fail_percentage).
seealso:
  - module: vexlor.sw48260.converter_info
'''

EXAMPLES = r'''
- name: Write each press's configuration where it differs
  vexlor.sw48260.converter_update:
    address: 10.0.4.21
    config: /srv/plant/hall2/press21

- name: A new firmware and the configuration, with a copy of the device taken first
  vexlor.sw48260.converter_update:
    address: "{{ converter_address }}"
    port: "{{ converter_port | default(2007) }}"
    config: "{{ converter_config }}"
    firmware: /srv/plant/firmware/sim48260K.sim
    backup: "/srv/plant/backups/{{ inventory_hostname }}"
    programs: /opt/SW48260
'''

RETURN = r'''
writes:
  description: What was written (in check mode, what would be), C(firmware) and C(configuration).
  returned: always
  type: list
  elements: str
  sample: [configuration]
image:
  description: The configuration's image as built, C(sha256) and C(size).
  returned: always
  type: dict
  sample: {sha256: 565834b4642a2c9ad3b6770abca1cfb10efe9d7bf07f39f6fcab35159d1ad97e, size: 2560}
firmware:
  description:
    - The firmware image, C(path), C(sha256) and C(size), and C(held), whether the device held it
      before the run; null without I(firmware).
  returned: always
  type: dict
  sample: {path: /srv/plant/firmware/sim48260K.sim, sha256: 9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08,
           size: 98304, held: true}
device:
  description:
    - What the device held before the run, C(sha256) and C(size) of its image; null when its
      memory holds no image (erased, or not one of ours).
  returned: always
  type: dict
differences:
  description:
    - From what the device held to the configuration, one entry a field or a row, as
      C(SW48260 --diff --json) gives them (C(kind) changed, added or removed, C(file), C(row),
      C(field), C(label), C(a) the device's value, C(b) the configuration's, C(values), C(text)).
    - Empty when the device holds the configuration.
  returned: always
  type: list
  elements: dict
  sample: [{kind: changed, file: ParGen.xml, field: ETH_Port, label: Port, a: '10001', b: '10009',
            text: 'ETH_Port: 10001 -> 10009 (Port)'}]
phases:
  description: The updater's statuses of C(init), C(firmware) and C(project); null when nothing was written.
  returned: always
  type: dict
  sample: {init: OK, firmware: Not Used, project: OK}
problems:
  description: The updater's reasons beyond its statuses.
  returned: always
  type: list
  elements: str
warnings_of_check:
  description: The configuration's check warnings; it was built and written all the same.
  returned: always
  type: list
  elements: str
backup:
  description: The folder the device was copied into before the write; null when none was taken.
  returned: always
  type: str
'''

import os
import tempfile

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.vexlor.sw48260.plugins.module_utils.converter_programs import (
    DEVICE_ARGUMENTS, UPDATER, ProgramFailure, Programs, diff_of, read_bytes, sha256_of)


def input_fault(config, firmware, backup):
    """Why the inputs cannot be used, before any contact; None when they can."""
    if firmware is not None and not os.path.isfile(firmware):
        why = 'is a folder' if os.path.isdir(firmware) else 'not found'
        return 'Firmware image %s %s' % (firmware, why)
    if backup is not None:
        target = os.path.realpath(backup)
        inside = os.path.realpath(config) + os.sep
        if (target + os.sep).startswith(inside):
            return 'Error!!! The --backup folder %s is in the configuration folder %s, which the run reads: ' \
                   'nothing was opened' % (backup, config)
        if firmware is not None and target == os.path.realpath(firmware):
            return 'Error!!! The --backup folder %s is the firmware image, which the run reads: nothing was ' \
                   'opened' % backup
    return None


def statuses(doc):
    entries = doc.get('entries', [])
    phases = dict((e['phase'], e.get('status')) for e in entries if e.get('kind') == 'status' and 'phase' in e)
    problems = [e.get('text', '') for e in entries if e.get('kind') == 'problem']
    return phases, problems


def main():
    module = AnsibleModule(
        argument_spec=dict(
            DEVICE_ARGUMENTS,
            config=dict(type='path', required=True),
            firmware=dict(type='path'),
            backup=dict(type='path'),
        ),
        supports_check_mode=True,
    )
    p = module.params
    result = dict(changed=False, writes=[], image=None, firmware=None, device=None, differences=[],
                  phases=None, problems=[], warnings_of_check=[], backup=None)
    fault = input_fault(p['config'], p['firmware'], p['backup'])
    if fault:
        module.fail_json(msg=fault, **result)
    programs = Programs(module)
    work = tempfile.mkdtemp(dir=module.tmpdir)
    try:
        image, result['warnings_of_check'] = programs.build(p['config'], work)
        built = read_bytes(image)
        result['image'] = dict(sha256=sha256_of(built), size=len(built))
        if p['firmware']:
            data = read_bytes(p['firmware'])
            result['firmware'] = dict(path=p['firmware'], sha256=sha256_of(data), size=len(data))
        memory = programs.read_device(p['address'], p['port'], work)
        if p['firmware']:
            result['firmware']['held'] = programs.holds_firmware(p['address'], p['port'], p['firmware'], image)
        held = programs.held_image(memory, work)
        if held:
            result['device'] = dict(sha256=held['sha256'], size=held['size'])
        result['differences'] = programs.differences(memory, p['config'], '%s:%s' % (p['address'], p['port']))
    except ProgramFailure as e:
        module.fail_json(msg=str(e), **result)
    # Bytes decide what is written, the fields only describe it: a difference in a field the
    # image does not hold (a mnemonic) writes nothing.
    write_config = read_bytes(memory)[:len(built)] != built
    write_firmware = bool(p['firmware']) and not result['firmware']['held']
    result['writes'] = (['firmware'] if write_firmware else []) + (['configuration'] if write_config else [])
    result['changed'] = bool(result['writes'])
    if module._diff:
        result['diff'] = diff_of(result['differences'], p['address'], p['port'])
    if module.check_mode or not result['changed']:
        module.exit_json(**result)

    fw = 'FW' if write_firmware else 'NO'
    pw = 'PW' if write_config else 'NO'
    args = ['--json'] + (['--backup', p['backup']] if p['backup'] else [])
    args += ['--', p['address'], str(p['port']), fw, fw.replace('W', 'R'), pw, pw.replace('W', 'R'),
             p['firmware'] or image, image]
    try:
        rc, doc, err = programs.document(UPDATER, args)
    except ProgramFailure as e:
        module.fail_json(msg=str(e), **result)
    result['phases'], result['problems'] = statuses(doc)
    if p['backup'] and os.path.isfile(os.path.join(p['backup'], 'config.bin')):
        result['backup'] = os.path.abspath(p['backup'])
    if rc != 0:
        texts = ['%s : %s' % (k.upper(), v) for k, v in result['phases'].items()]
        module.fail_json(msg='; '.join(result['problems'] or texts or [err.strip()]), rc=rc, **result)
    module.exit_json(**result)


if __name__ == '__main__':
    main()
