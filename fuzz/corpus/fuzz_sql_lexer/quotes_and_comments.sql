SELECT 'it''s', "Quoted ""Name""", :P1, :2 -- note
/* block */ FROM DUAL WHERE A <> B AND C != D AND E := F