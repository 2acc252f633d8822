# -*- coding: utf-8 -*-
# Copyright 2026 Vexlor
"""Runs TCP_48260_Update and SW48260 for the modules and reads their JSON results.

The programs do the work: they check and build configurations, read devices and write them.
This only chooses the command lines and carries the programs' own messages back to the host.
"""

from __future__ import absolute_import, division, print_function

__metaclass__ = type

import hashlib
import json
import os
import shutil
import xml.etree.ElementTree as ElementTree

UPDATER = 'TCP_48260_Update'
CONFIGURATOR = 'SW48260'
DIFFERENCE_KINDS = ('changed', 'added', 'removed')
TABLE_FILES = ('rpdodef.xml', 'Transmit_Pdo.xml')
# The options every module takes to reach a converter (described in doc_fragments/converter.py);
# 2007 is the Ethernet boot loader's port.
DEVICE_ARGUMENTS = dict(
    address=dict(type='str', required=True),
    port=dict(type='int', default=2007),
    programs=dict(type='path'),
)


class ProgramFailure(Exception):
    """A program refused or failed; the message is its own."""


def sha256_of(data):
    return hashlib.sha256(data).hexdigest()


def read_bytes(path):
    with open(path, 'rb') as f:
        return f.read()


class Programs:
    def __init__(self, module):
        self.module = module
        self.folder = module.params.get('programs')
        # The configurator's command-line modes need no display; without one, Qt must not look.
        self.environment = {} if os.environ.get('QT_QPA_PLATFORM') else {'QT_QPA_PLATFORM': 'offscreen'}

    def path(self, name):
        if not self.folder:
            return self.module.get_bin_path(name, required=True)
        candidate = os.path.join(self.folder, name)
        if not (os.path.isfile(candidate) and os.access(candidate, os.X_OK)):
            raise ProgramFailure('%s not found in %s' % (name, self.folder))
        return candidate

    def run(self, name, args):
        return self.module.run_command([self.path(name)] + list(args), environ_update=self.environment)

    def document(self, name, args):
        """The JSON result document and the exit code; a run that printed none fails."""
        rc, out, err = self.run(name, args)
        try:
            doc = json.loads(out)
        except ValueError:
            raise ProgramFailure(message_of(err, out, rc))
        return rc, doc, err

    def require_folder(self, config):
        """Fails with the configurator's own words when config is no folder."""
        if not os.path.isdir(config):
            rc, out, err = self.run(CONFIGURATOR, ['--check', '--', config])
            raise ProgramFailure(message_of(err, out, rc))

    def build(self, config, work):
        """The configuration folder checked and built in a copy; the built bank2.bin's path.

        The folder itself is never written: several hosts may share it, and the controller's copy
        is the user's.
        """
        self.require_folder(config)
        copy = os.path.join(work, 'config')
        shutil.copytree(config, copy)
        rc, out, err = self.run(CONFIGURATOR, ['--build-images', '--', copy])
        if rc != 0:
            raise ProgramFailure(message_of(err, out, rc).replace(copy, config))
        warnings = [line.replace(copy, config) for line in err.splitlines() if line.strip()]
        return os.path.join(copy, 'bin', 'bank2.bin'), warnings

    def read_device(self, address, port, work):
        """The device's configuration memory, copied by the updater without writing."""
        target = os.path.join(work, 'device.bin')
        rc, out, err = self.run(UPDATER, ['--read-config', target, '--', address, str(port)])
        if rc != 0:
            raise ProgramFailure(message_of(err, out, rc))
        return target

    def holds_firmware(self, address, port, firmware, image):
        """Whether the device's firmware memory holds the firmware image, as the updater's audit
        judges it (FR's rule: over the image's bytes); the device is only read."""
        rc, doc, err = self.document(UPDATER, ['--json', '--firmware', firmware, '--audit', '--',
                                               address, str(port), image])
        verdicts = [e for e in doc.get('entries', []) if e.get('kind') == 'firmware']
        if rc not in (0, 6) or not verdicts or verdicts[0].get('same') is None:
            problems = [e.get('text', '') for e in doc.get('entries', []) if e.get('kind') == 'problem']
            raise ProgramFailure('; '.join(problems) or message_of(err, '', rc))
        return verdicts[0]['same']

    def held_image(self, memory, work):
        """What the device's memory holds: its image's SHA-256 and size, and its configuration
        read back in fields; None when the memory holds no image (erased, or not one of ours)."""
        folder = os.path.join(work, 'held')
        rc, out, err = self.run(CONFIGURATOR, ['--recover', folder, memory])
        if rc != 0:
            return None
        # Built again, a recovered configuration gives its image byte for byte: its length is
        # where the image ends in the memory.
        rc, out, err = self.run(CONFIGURATOR, ['--build-images', '--', folder])
        if rc != 0:
            return None
        size = os.path.getsize(os.path.join(folder, 'bin', 'bank2.bin'))
        held = read_bytes(memory)[:size]
        rc, doc, err = self.document(CONFIGURATOR, ['--diff', '--json', memory, folder])
        not_held = set()
        for entry in doc.get('entries', []):
            if entry.get('kind') == 'not-compared':
                not_held.update(entry.get('fields', []))
        return {'sha256': sha256_of(held), 'size': size, 'fields': configuration_fields(folder, not_held)}

    def differences(self, memory, config, device):
        """The differences from what the device holds to the configuration, as the entries of
        SW48260 --diff --json. A memory that holds no image is one entry, its reason; a
        configuration that cannot be read fails."""
        rc, doc, err = self.document(CONFIGURATOR, ['--diff', '--json', memory, config])
        entries = doc.get('entries', [])
        if doc.get('outcome') != 'unreadable':
            return [e for e in entries if e.get('kind') in DIFFERENCE_KINDS]
        unreadable = [e for e in entries if e.get('kind') == 'unreadable']
        if not unreadable or any(e.get('side') != 'A' for e in unreadable):
            raise ProgramFailure('; '.join(e.get('text', '') for e in unreadable) or message_of(err, '', rc))
        for e in unreadable:
            for key in ('text', 'why', 'path'):
                if key in e:
                    e[key] = e[key].replace(memory, device)
        return unreadable


def message_of(err, out, rc):
    text = (err or '').strip() or (out or '').strip()
    return text or 'exit status %d' % rc


def configuration_fields(folder, not_held):
    """The configuration files of a folder as values: ParGen.xml's elements, each table's rows;
    what the image does not hold is left out."""
    fields = {}
    general = parse(os.path.join(folder, 'ParGen.xml'))
    if general is not None:
        fields['ParGen.xml'] = dict((e.tag, (e.text or '').strip()) for e in general
                                    if e.tag not in not_held)
    for name in TABLE_FILES:
        table = parse(os.path.join(folder, name))
        if table is not None:
            fields[name] = [dict((k, v) for k, v in row.attrib.items() if k not in not_held)
                            for row in table]
    return fields


def parse(path):
    try:
        return ElementTree.parse(path).getroot()
    except (OSError, ElementTree.ParseError):
        return None


def difference_lines(entries):
    """The differences as the two sides of a diff, one line a field or a row."""
    before, after = [], []
    for e in entries:
        place = ' '.join(p for p in (e.get('file'), e.get('row')) if p)
        if e.get('kind') == 'unreadable':
            before.append('(no configuration image: %s)' % e.get('why', ''))
            after.append('(the whole configuration)')
        elif e.get('kind') == 'changed':
            label = ' (%s)' % e['label'] if e.get('label') else ''
            before.append('%s %s: %s%s' % (place, e.get('field'), e.get('a'), label))
            after.append('%s %s: %s%s' % (place, e.get('field'), e.get('b'), label))
        else:
            values = e.get('values') or {}
            row = '%s: %s' % (place, ' '.join('%s=%s' % item for item in sorted(values.items()))) \
                if values else place
            (after if e.get('kind') == 'added' else before).append(row)
    return before, after


def diff_of(entries, address, port):
    before, after = difference_lines(entries)
    device = '%s:%s' % (address, port)
    return {
        'before_header': '%s (the device)' % device,
        'after_header': '%s (the configuration)' % device,
        'before': ''.join(line + '\n' for line in before),
        'after': ''.join(line + '\n' for line in after),
    }
