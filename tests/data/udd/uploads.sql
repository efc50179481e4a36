-- Invented uploads for the uploads tests. The person is alice@example.org (and alice@debian.org,
-- in capitals); the window of the tests is 2024-03-04 .. 2024-03-10 (UTC, inclusive).
INSERT INTO upload_history
  (source, version, date, changed_by, changed_by_name, changed_by_email,
   signed_by, signed_by_name, signed_by_email, nmu, distribution, file)
VALUES
  -- A plain upload, on the window's first instant.
  ('hello', '2.10-3', '2024-03-04 00:00:00+00',
   'Alice Example <alice@example.org>', 'Alice Example', 'alice@example.org',
   'Alice Example <alice@example.org>', 'Alice Example', 'alice@example.org', false, 'unstable', 'f1'),
  -- A non-maintainer upload closing two bugs.
  ('frob', '1.2-1.1', '2024-03-06 12:00:00+00',
   'Alice Example <alice@example.org>', 'Alice Example', 'alice@example.org',
   'Alice Example <alice@example.org>', 'Alice Example', 'alice@example.org', true, 'unstable', 'f2'),
  -- Prepared by the person, signed by a sponsor.
  ('libfoo', '0.9-1', '2024-03-07 09:00:00+00',
   'Alice Example <alice@example.org>', 'Alice Example', 'alice@example.org',
   'Bob Sponsor <bob@example.org>', 'Bob Sponsor', 'bob@example.org', false, 'experimental', 'f3'),
  -- Prepared by someone else, signed by the person.
  ('widget', '3.0-2', '2024-03-08 15:30:00+00',
   'Carol Newcomer <carol@example.org>', 'Carol Newcomer', 'carol@example.org',
   'Alice Example <alice@example.org>', 'Alice Example', 'alice@example.org', false, 'unstable', 'f4'),
  -- The person's other address, in capitals.
  ('gadget', '1.0-1', '2024-03-09 08:00:00+00',
   'Alice Example <ALICE@Debian.ORG>', 'Alice Example', 'ALICE@Debian.ORG',
   'Alice Example <ALICE@DEBIAN.ORG>', 'Alice Example', 'ALICE@DEBIAN.ORG', false, 'unstable', 'f5'),
  -- Terminal escapes and control characters in what the changelog gave, on the window's last second.
  ('evil', '6.6-6', '2024-03-10 23:59:59+00',
   E'Mallory \x1b[2J\x1b]8;;http://evil.example/\x07Evil\x1b]8;;\x07 <mallory@example.org>',
   E'Mallory \x1b[2J\x1b]8;;http://evil.example/\x07Evil\x1b]8;;\x07', 'mallory@example.org',
   'Alice Example <alice@example.org>', 'Alice Example', 'alice@example.org', false,
   E'unstable\x01\r\x7f', 'f6'),
  -- Just outside the window, at both ends.
  ('early', '1.0-1', '2024-03-03 23:59:59.999999+00',
   'Alice Example <alice@example.org>', 'Alice Example', 'alice@example.org',
   'Alice Example <alice@example.org>', 'Alice Example', 'alice@example.org', false, 'unstable', 'f7'),
  ('late', '1.0-1', '2024-03-11 00:00:00+00',
   'Alice Example <alice@example.org>', 'Alice Example', 'alice@example.org',
   'Alice Example <alice@example.org>', 'Alice Example', 'alice@example.org', false, 'unstable', 'f8'),
  -- Someone else's upload in the window.
  ('bobpkg', '2.0-1', '2024-03-05 10:00:00+00',
   'Bob Sponsor <bob@example.org>', 'Bob Sponsor', 'bob@example.org',
   'Bob Sponsor <bob@example.org>', 'Bob Sponsor', 'bob@example.org', false, 'unstable', 'f9'),
  -- Addresses that would break a statement built from text.
  ('quote', '1-1', '2024-03-05 11:00:00+00',
   E'Q <x'' OR ''1''=''1>', 'Q', E'x'' OR ''1''=''1',
   E'Q <x'' OR ''1''=''1>', 'Q', E'x'' OR ''1''=''1', false, 'unstable', 'f10'),
  ('slash', '1-1', '2024-03-05 12:00:00+00',
   E'S <back\\slash@example.org>', 'S', E'back\\slash@example.org',
   E'S <back\\slash@example.org>', 'S', E'back\\slash@example.org', false, 'unstable', 'f11');

INSERT INTO upload_history_closes (source, version, bug, file) VALUES
  ('frob', '1.2-1.1', 1066020, 'f2'),
  ('frob', '1.2-1.1', 1066010, 'f2'),
  ('early', '1.0-1', 1000001, 'f7'),
  ('late', '1.0-1', 1000002, 'f8'),
  ('bobpkg', '2.0-1', 1066999, 'f9');

INSERT INTO ubuntu_upload_history
  (source, version, date, changed_by, changed_by_name, changed_by_email,
   signed_by, signed_by_name, signed_by_email, nmu, distribution, component, file)
VALUES
  ('hello', '2.10-3ubuntu1', '2024-03-06 10:00:00+00',
   'Alice Example <alice@example.org>', 'Alice Example', 'alice@example.org',
   'Alice Example <alice@example.org>', 'Alice Example', 'alice@example.org', false, 'noble',
   'main', 'u1'),
  ('hello', '2.10-2ubuntu1', '2024-02-20 10:00:00+00',
   'Alice Example <alice@example.org>', 'Alice Example', 'alice@example.org',
   'Alice Example <alice@example.org>', 'Alice Example', 'alice@example.org', false, 'noble',
   'main', 'u2');
