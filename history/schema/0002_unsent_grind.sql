-- The grinds a PC has kept that the shop's server has not yet confirmed. A PC's history
-- fills it as it records; the server's stays empty. A grind recorded before this version
-- has never been sent, so it waits too.

CREATE TABLE unsent_grind (
  uuid TEXT PRIMARY KEY REFERENCES grind (uuid)
);

INSERT INTO unsent_grind (uuid) SELECT uuid FROM grind WHERE @ON_PC@ = 1;
