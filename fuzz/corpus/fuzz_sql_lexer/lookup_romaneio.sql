SELECT *
  FROM (SELECT R.SEQUENCIAL_ROMANEIO AS Romaneio,
               to_date(R.DATA,'DD/MM/YYYY') AS Data
          FROM QORVA_VEN.ROMANEIO R
         WHERE R.SEQUENCIAL_ROMANEIO IN
               (SELECT DISTINCT pe.sequencial_romaneio
                  FROM qorva_pcp.quarteio q,
                       qorva_pec.registro_abate r,
                       qorva_pcp.lote_entrada leq,
                       qorva_pcp.lote_entrada le,
                       qorva_ven.item_pedido_lote itl,
                       qorva_ven.item_pedido it,
                       qorva_ven.pedido pe
                 WHERE r.id_registro_abate = q.id_registro_abate
                   AND leq.id_lote_entrada = q.id_lote_entrada
                   AND leq.numero_caixa = le.numero_caixa
                   AND le.id_item_pedido_lote = itl.id_item_pedido_lote
                   AND it.sequencial_item_pedido = itl.sequencial_item_pedido
                   AND it.sequencial_pedido = pe.sequencial_pedido)
         ORDER BY to_date(R.DATA,'DD/MM/YYYY') DESC)
 order by 2 desc
